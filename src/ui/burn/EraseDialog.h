#pragma once
// "Erase CD-RW": the erase session's method list with its description, the
// elapsed time while the recorder blanks, and the disc of the image
// recorder. Esc and the close box go through Cancel, which an erase that has
// started disables: the recorder blanks on whatever the window does.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string_view>

#include "app/MessageBox.h"
#include "burn/session/EraseSession.h"
#include "drive/emulated/EmulatedDrive.h"
#include "drive/transport/ScsiTransport.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"

namespace velomar::drive::transport {
class ScsiTransport;
}

namespace velomar::ui::burn {

class ImageDiscChooser;

inline constexpr std::string_view kEraseDialogSection = "ERASE_DIALOG";

enum EraseControlId : int {
    kEraseCancelId = 2,
};

class EraseDialog final : public SectionDialog {
public:
    // `imageRecorder`: the image recorder when it is the chosen writer.
    EraseDialog(drive::transport::ScsiTransport& recorder,
                std::shared_ptr<drive::EmulatedDrive> imageRecorder, app::MessageBoxPresenter& presenter,
                QWidget* parent);
    ~EraseDialog() override;
    EraseDialog(const EraseDialog&) = delete;
    EraseDialog& operator=(const EraseDialog&) = delete;

    velomar::burn::EraseSession& Session() { return *session_; }
    QListWidget& Methods() { return *methods_; }
    QLabel& Description() { return *description_; }
    QPushButton& EraseButton() { return *erase_; }
    QPushButton& CancelButton() { return *cancel_; }
    ImageDiscChooser& DiscChooser() { return *discChooser_; }

    void reject() override;

private:
    void OnErase();
    void ShowSession();
    void Relabel() override;

    WindowMessageTarget target_;
    std::unique_ptr<velomar::burn::EraseSession> session_;
    drive::transport::ScsiTransport& recorder_;
    app::MessageBoxPresenter& presenter_;
    // The writer held for this program alone from Erase until the dialog closes.
    std::unique_ptr<drive::transport::ExclusiveHold> hold_;
    QListWidget* methods_;
    QLabel* description_;
    QPushButton* erase_;
    QPushButton* cancel_;
    ImageDiscChooser* discChooser_;
};

}  // namespace velomar::ui::burn
