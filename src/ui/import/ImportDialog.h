#pragma once
// The import dialog: the reader's tracks with check boxes, the totals, the
// drive buttons, CDDB naming and extraction into the layout. It shows
// import::ImportSession and hands it the user's choices.
//
// No drive command runs on the window's thread: opening, refreshing, the
// reader choice, Stop, Eject, loading an image and the stop before an
// extraction run on one drive worker at a time, with the wait cursor and the
// controls off. The session is not touched from the window's thread while
// that worker runs; messages that reach the dialog then wait for it.
//
// Play hands the selected tracks to the mini player, which reads them from
// the disc as it plays them; every piece of drive work, and closing, first
// stops that play, since the disc or the reader may change under it.

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "drive/emulated/EmulatedDrive.h"
#include "drive/transport/ScsiDevice.h"
#include "import/session/ImportSession.h"
#include "platform/AppPaths.h"
#include "platform/Event.h"
#include "player/CdTrack.h"
#include "ui/SectionDialog.h"
#include "ui/WindowMessageTarget.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace velomar::ui::import {

class ExtractWindow;
class ImportRowsModel;
class MatchChooserDialog;

inline constexpr std::string_view kImportSection = "IMPORT_DIALOG";

// Control identifiers of the dialog's language section.
enum ImportControlId : int {
    kExtractButtonId = 1069,
    kQueryCddbButtonId = 1070,
    kRefreshButtonId = 1072,
    kPlayButtonId = 1074,
    kStopButtonId = 1075,
    kDeviceLabelId = 1076,
    kLoadImageButtonId = 1077,
    kEjectButtonId = 1078,
    kCloseButtonId = 1161,
};

using ReaderTransportMaker = std::function<std::unique_ptr<drive::transport::ScsiTransport>(
    const app::Settings&, std::shared_ptr<drive::EmulatedDrive>, app::MessageBoxPresenter&)>;

// The mini player, as the dialog uses it.
struct ImportPlayer {
    // Plays the tracks one after another; empty: Play stays off.
    std::function<void(std::vector<velomar::player::CdTrack>)> play;
    // Stops a play of the tracks handed to it and forgets them.
    std::function<void()> forget;
};

struct ImportDialogServices {
    app::Settings& settings;  // nCDReader follows the reader choice
    platform::AppPaths paths;
    app::MessageBoxPresenter& presenter;
    platform::MessageTarget& owner;  // the main window: receives the finished files
    // Makes the reader's transport, not yet enumerated, with the presenter
    // its enumeration reports through; the image recorder is always listed
    // last, so that an image can be loaded whatever the settings say.
    ReaderTransportMaker makeTransport;
    // Reset while another window's drive work runs: the drive is busy then.
    const platform::Event& deviceIdle;
    // Asks for the CUE file of "Load image..."; nothing when cancelled.
    std::function<std::optional<std::filesystem::path>(QWidget*)> chooseImage;
    std::chrono::milliseconds mediaPollInterval = velomar::import::MediaWatcher::kDefaultInterval;
    ImportPlayer player{};
};

class ImportDialog final : public SectionDialog {
public:
    ImportDialog(ImportDialogServices services, QWidget* parent = nullptr);
    // Ends the drive worker and the extraction before the session they use.
    ~ImportDialog() override;
    ImportDialog(const ImportDialog&) = delete;
    ImportDialog& operator=(const ImportDialog&) = delete;

    // Shows the dialog (application-modal) and reads the reader's disc.
    void Start();

    // "Load image...": the CUE file read into the image recorder, which
    // becomes the reader.
    void LoadImage(const std::filesystem::path& cueFile);

    // What tests and the screenshots look at.
    bool DriveWorking() const { return driveWorker_.joinable(); }
    const velomar::import::ImportSession& Session() const { return *session_; }
    velomar::import::ImportSession& Session() { return *session_; }
    QTreeView& TrackList() { return *trackList_; }
    QComboBox& Readers() { return *readers_; }
    QLabel& StatusLine() { return *status_; }
    QPushButton& Button(int controlId);
    ExtractWindow* Extraction() { return extraction_.get(); }
    MatchChooserDialog* Chooser() { return chooser_.get(); }
    drive::EmulatedDrive& ImageRecorder() { return *imageRecorder_; }
    // Redraws everything from the session.
    void ShowSession();

    // Esc and the close box take the Close button's way.
    void reject() override;

private:
    void BuildControls();
    void Relabel() override;
    // The session's selection shown in the list, and the list's taken.
    void FollowSessionSelection();
    void TakeListSelection();
    void ShowControls();

    // Drive work (ImportDialogDrive.cpp)
    bool RunOnDrive(std::function<void()> work, std::function<void()> then = {});
    void DriveWorkDone();
    std::intptr_t OnMessage(platform::Message& message);
    void HandleSessionMessage(platform::Message& message);
    void ReplayWaitingMessages();
    bool Waiting() const;
    std::optional<int> ImageRecorderIndex() const;

    // Commands
    void Play();
    void ForgetPlay();
    void Extract();
    void StartExtraction(std::vector<velomar::import::ExtractTrack> tracks);
    void ExtractionClosed();
    void QueryCddb();
    void OfferMatches();
    void ChooseImage();
    void ChooseReader(int index);
    void CloseDialog();
    // The session while the window may touch it; null while the drive
    // worker has it.
    velomar::import::ImportSession* ReadableSession();

    // The session's questions and errors, shown on the window's thread even
    // when the drive worker asks them.
    class Presenter final : public app::MessageBoxPresenter {
    public:
        explicit Presenter(ImportDialog& dialog) : dialog_(dialog) {}
        app::MessageAnswer Show(const std::string& text, const std::string& caption,
                                app::MessageBoxStyle style) override;

    private:
        ImportDialog& dialog_;
    };
    struct MessageBoxRequest {
        std::string text;
        std::string caption;
        app::MessageBoxStyle style;
    };

    ImportDialogServices services_;
    Presenter presenter_{*this};
    // Declared before every worker, so it outlives them all.
    WindowMessageTarget target_;

    QLabel* caption_ = nullptr;
    QComboBox* readers_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* eject_ = nullptr;
    QPushButton* loadImage_ = nullptr;
    QLabel* status_ = nullptr;
    ImportRowsModel* rows_ = nullptr;
    QTreeView* trackList_ = nullptr;
    QPushButton* extract_ = nullptr;
    QPushButton* queryCddb_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* close_ = nullptr;

    bool closeRequested_ = false;
    bool mediaChangeWaiting_ = false;
    std::deque<platform::Message> waitingMessages_;
    std::function<void()> afterDriveWork_;
    std::optional<std::vector<velomar::import::ExtractTrack>> prepared_;
    // The reader held for this program alone while an extraction runs.
    drive::transport::HoldOutcome extractHold_;
    std::string imageProblem_;

    std::shared_ptr<drive::EmulatedDrive> imageRecorder_;
    drive::transport::ScsiTransport* transport_ = nullptr;  // owned by the session
    std::unique_ptr<velomar::import::ImportSession> session_;
    std::unique_ptr<MatchChooserDialog> chooser_;
    // Last among what uses the session: ended first.
    std::unique_ptr<ExtractWindow> extraction_;
    std::jthread driveWorker_;
};

}  // namespace velomar::ui::import
