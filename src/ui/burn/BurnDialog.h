#pragma once
// "Burning Audio CD": the burn session's five pages over one frame (options,
// progress, error, success, cancelled), its OK and Cancel buttons, and the
// disc of the image recorder. The session decides everything; the dialog
// shows its view and forwards the user's choices. Esc and the close box go
// through Cancel, so a burn is never closed from under its workers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "burn/session/BurnSession.h"
#include "drive/discovery/SetupRecorder.h"
#include "drive/transport/ScsiDevice.h"
#include "layout/LayoutTrack.h"
#include "ui/LogWindow.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"

namespace velomar::ui::burn {

class ImageDiscChooser;

inline constexpr std::string_view kBurnDialogSection = "BurnNow_DIALOG";

// Control identifiers of the dialog and its pages' language sections.
enum BurnControlId : int {
    kBurnOkId = 1011,
    kBurnCancelId = 1013,
    kSimulateId = 1020,
    kWriteCdId = 1021,
    kSpeedLabelId = 1022,
    kNormalizeId = 1023,
    kWriteCdTextId = 1024,
    kVerifyId = 1025,
    kStageLabelFirstId = 1030,  // 1030 to 1033, the four steps
    kErrorHeadingId = 1040,
    kTroubleShootId = 1041,
    kCancelledTextId = 1050,
};

struct BurnDialogParts {
    app::Settings& settings;
    app::MessageBoxPresenter& presenter;
    const drive::discovery::Recorder& recorder;
    // The rows burned; the modal dialog keeps the layout from changing.
    std::vector<layout::LayoutTrack*> tracks;
    LogWindow& log;
    velomar::burn::EjectRetry& eject;
    // Opens a topic of the help file ("writeError" for Trouble Shoot).
    std::function<void(std::string_view topic)> openHelp;
};

class BurnDialog final : public SectionDialog {
public:
    BurnDialog(BurnDialogParts parts, QWidget* parent);
    ~BurnDialog() override;
    BurnDialog(const BurnDialog&) = delete;
    BurnDialog& operator=(const BurnDialog&) = delete;

    velomar::burn::BurnSession& Session() { return *session_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }
    QStackedWidget& Pages() { return *pages_; }
    QRadioButton& Simulate() { return *simulate_; }
    QRadioButton& WriteCd() { return *writeCd_; }
    QComboBox& Speed() { return *speed_; }
    QCheckBox& Normalize() { return *normalize_; }
    QCheckBox& WriteCdText() { return *writeCdText_; }
    QCheckBox& VerifyAfterBurning() { return *verify_; }
    QProgressBar& Bar() { return *bar_; }
    QLabel& StageMarker(std::size_t stage) { return *markers_.at(stage); }
    QLabel& StageLabel(std::size_t stage) { return *stageLabels_.at(stage); }
    QLabel& BufferFill() { return *buffer_; }
    QLabel& ErrorText() { return *errorText_; }
    QPushButton& TroubleShoot() { return *troubleShoot_; }
    QLabel& SuccessText() { return *successText_; }
    QLabel& Totals() { return *totals_; }
    ImageDiscChooser& DiscChooser() { return *discChooser_; }

    // Esc, the close box and Cancel: the session decides whether the dialog
    // may close.
    void reject() override;

private:
    // Takes the writer for this program alone; false, after saying why,
    // when another program holds it.
    bool HoldWriter();
    QWidget* BuildOptionsPage();
    QWidget* BuildProgressPage();
    QWidget* BuildErrorPage();
    QWidget* BuildSuccessPage();
    QWidget* BuildCancelledPage();
    void ShowOptions();
    void TakeOptions();
    void OnOk();
    void ShowView();
    void Relabel() override;

    BurnDialogParts parts_;
    WindowMessageTarget target_;
    std::unique_ptr<velomar::burn::BurnSession> session_;
    // The writer held for this program alone from Burn until the dialog
    // closes, after its workers ended.
    std::unique_ptr<drive::transport::ExclusiveHold> hold_;

    QStackedWidget* pages_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QRadioButton* simulate_ = nullptr;
    QRadioButton* writeCd_ = nullptr;
    QComboBox* speed_ = nullptr;
    QCheckBox* normalize_ = nullptr;
    QCheckBox* writeCdText_ = nullptr;
    QCheckBox* verify_ = nullptr;
    QLabel* cdTextNote_ = nullptr;
    ImageDiscChooser* discChooser_ = nullptr;
    std::array<QLabel*, velomar::burn::kStageCount> markers_{};
    std::array<QLabel*, velomar::burn::kStageCount> stageLabels_{};
    QProgressBar* bar_ = nullptr;
    QLabel* buffer_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* troubleShoot_ = nullptr;
    QLabel* successText_ = nullptr;
    QLabel* totals_ = nullptr;
    bool waitCursor_ = false;
};

}  // namespace velomar::ui::burn
