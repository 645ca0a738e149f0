#pragma once
// The main window: menu, toolbar, and the panels it is made of: the search
// panel with its folder tree, the disc usage bar, the track list (the CD
// layout, through its model) and the two-pane status bar. Every rule a test
// could want lives in the core (layout/, app/); this class wires the panels
// to it and shows its state.
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "app/AutoPlayVerb.h"
#include "app/Languages.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "burn/session/EjectRetry.h"
#include "app/Skins.h"
#include "drive/discovery/OptionsApply.h"
#include "drive/discovery/RecorderModels.h"
#include "drive/discovery/SetupRecorder.h"
#include "layout/add/AddQueue.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/CdLayout.h"
#include "layout/search/FolderSearchPanel.h"
#include "layout/LayoutDocument.h"
#include "layout/MeasureWorker.h"
#include "layout/ProgramExit.h"
#include "platform/AppPaths.h"
#include "platform/Event.h"
#include "platform/KeyValueStore.h"
#include "ui/CommandTable.h"
#include "ui/FileDialogs.h"
#include "ui/LogWindow.h"
#include "ui/MainWindowControls.h"
#include "ui/SearchPanel.h"
#include "ui/StatusPanes.h"
#include "ui/TrackList.h"
#include "ui/TrackListModel.h"
#include "ui/UsageBar.h"
#include "ui/skins/SkinLoader.h"
#include "ui/skins/ToolbarBand.h"
#include "ui/WindowMessageTarget.h"

#include "platform/MasterVolume.h"

class QActionGroup;
class QMenu;
class QToolBar;

namespace velomar::ui {

namespace cover {
class CoverDialogs;
}
namespace burn {
class BurnDialog;
class CdTextDialog;
class EraseDialog;
}  // namespace burn
namespace player {
class PlayerWindow;
}  // namespace player
namespace import {
class ImportDialog;
}

struct MainWindowServices {
    platform::AppPaths paths;
    app::MessageBoxPresenter& presenter;
    FileDialogs& dialogs;
    // Where the audio CD's default verb is kept.
    platform::KeyValueStore& autoPlayStore;
    // Makes the recorder's transport; the real drives and the image recorder
    // unless a test gives its own.
    drive::discovery::TransportMaker makeTransport;
    // The add worker's probes; the real ones unless a test gives its own.
    layout::add::SourceProbes* probes = nullptr;
    // Makes the log's time stamps; the local time unless given.
    velomar::burn::BurnLog::Clock logClock;
    // The cover dialog's text, font, colour, picture and print dialogs; the
    // desktop's own unless a test gives its own.
    cover::CoverDialogs* coverDialogs = nullptr;
};

class MainWindow final : public QMainWindow,
                         private layout::search::SearchPanelWindow,
                         private layout::add::AddQueueListener,
                         private drive::discovery::RecorderView,
                         private drive::discovery::OptionsRepaint {
public:
    explicit MainWindow(MainWindowServices services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window where the settings placed it.
    void ShowPlaced();

    // Runs a command by identifier, as its menu entry, key or button would.
    // False when the command is disabled.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    QAction* Action(int id) const;

    // The cancel path (SIGTERM, the session's logout): the busy question, no
    // layout question, settings saved, window closed.
    void CancelPath();
    // Whether the window has gone through an exit and may close.
    bool Exited() const { return exited_; }

    // Queues files as Add Files and a drop do, in this order.
    void AddFiles(const std::vector<std::filesystem::path>& files);
    // Waits, with the busy cursor and no user input, until every checked row
    // has its measured length.
    void WaitForMeasurements();

    // What tests look at.
    const layout::CdLayout& Layout() const { return layout_; }
    layout::CdLayout& Layout() { return layout_; }
    const app::Settings& Settings() const { return settings_; }
    platform::MessageTarget& Target() { return target_; }
    ui::TrackList& TrackList() { return *trackList_; }
    UsageBar& UsageBarWidget() { return *usageBar_; }
    LogWindow& Log() { return *logWindow_; }
    QLineEdit& SearchText() { return searchPanel_->SearchText(); }
    QPushButton& SearchButton() { return searchPanel_->SearchButton(); }
    QPushButton& StopButton() { return searchPanel_->StopButton(); }
    ui::SearchPanel& SearchPanel() { return *searchPanel_; }
    QSplitter& Splitter() { return *splitter_; }
    QLabel& StatusPane(int pane) { return statusPanes_->Pane(pane); }
    QMenu& Popup() { return *popup_; }
    QToolBar& ToolBar() { return *toolBar_; }
    bool Adding() const { return adding_; }
    bool Searching() const;
    bool Dragging() const { return trackList_->Dragging(); }
    // Selects a folder in the folder tree, as a click on it does.
    void SelectFolder(const std::filesystem::path& folder) { searchPanel_->SelectFolder(folder); }
    std::optional<std::filesystem::path> SelectedFolder() const { return searchPanel_->SelectedFolder(); }
    const drive::discovery::Recorder& RecorderState() const { return *recorder_; }
    // The mini player: opened (and made) when needed; null while closed.
    player::PlayerWindow& OpenPlayer();
    player::PlayerWindow* Player() const { return player_.get(); }
    // The dialogs of the burn flow while they are open; null otherwise.
    burn::BurnDialog* OpenBurnDialog() const;
    burn::EraseDialog* OpenEraseDialog() const;
    burn::CdTextDialog* OpenCdTextDialog() const;
    // The eject after a failed or cancelled burn; while it runs the drive is busy.
    velomar::burn::EjectRetry& Eject() { return *eject_; }
    // Skins: the table of the Skins menu, and the skin on show (none: the
    // plain look).
    const std::vector<app::SkinEntry>& Skins() const { return skins_; }
    const std::optional<skins::LoadedSkin>& Skin() const { return skin_; }
    const QPixmap& ToolbarBandPicture() const { return toolbarBand_->Picture(); }
    QTreeView& FolderTree() { return searchPanel_->FolderTree(); }
    // Whether a command runs on the drive (the device-idle event is reset).
    bool DriveIsBusy() const { return DriveBusy(); }
    // The import dialog while it is open.
    import::ImportDialog* ImportWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Building
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildPopup();
    void BuildCentre();
    void BuildStatusBar();
    void BuildLanguageMenu();
    void ApplySettingsToWidgets();
    void Localize();

    // Commands
    // The command table, and one command run with what it shows afterwards.
    static std::span<const CommandInfo> Commands();
    void RunCommandOf(const CommandInfo& command);
    void UpdateCommands();
    void AddFilesCommand();
    void NewLayout();
    void OpenLayout();
    void SaveLayout(bool askForName);
    void CopyTableOfContents();
    void ToggleSearchPanel();
    void SelectLanguage(int commandId);
    void OpenHelp(std::string_view topic = "intro");
    void BurnNow();
    void EraseRewritable();
    void ShowCdTextInfo();
    // Message 165 when the drive is busy; true then.
    bool RefuseBusyDrive();
    void ShowAbout();
    // The property sheet and the update check (MainWindowTags.cpp).
    void ShowProperties();
    void RunUpdateCheck();
    void RunDriveCommand(bool eject);
    void PrintCover();
    void OpenImportDialog();
    bool DriveBusy() const { return !deviceIdle_.IsSet(); }
    bool RunExit(layout::ExitPath path);
    void StoreWindowSettings();

    // The mini player and the master volume (MainWindowPlayer.cpp)
    void PlayCommand();
    void PlayRowAt(int row);
    void StartVolumeControl();
    void PlayerRowsChanged();
    void KeepPlayerAbove(QWidget* owner);

    // The track list: the totals, the usage bar and the commands follow the
    // layout's status.
    void ShowStatus();
    void ShowPopup(const QPoint& position);

    // Search panel
    void SearchNow();
    void StopSearch();
    void UpdateSearchButtons();
    void UpdateBusyCursor();

    // Options and skins (MainWindowOptions.cpp)
    void ShowOptions(int tab);
    void ApplyListColours();
    void BuildSkinMenu(QMenu& menu);
    void ApplySavedSkin();
    void SelectSkin(int commandId);
    void ShowSkin();
    // drive::discovery::OptionsRepaint
    void RepaintTrackList() override;
    void RepaintPlayer() override;

    // Messages from workers
    std::intptr_t OnMessage(platform::Message& message);

    // layout::SearchPanelWindow
    void RemoveUncheckedRows() override;
    void DispatchPending() override;
    // layout::AddQueueListener (called on the add worker's thread)
    void OnAddingChanged(bool adding) override;
    void OnFailuresLogged() override;
    // drive::discovery::RecorderView
    void SetStatusPane(int pane, const std::string& text) override;
    void SetRecorderList(const std::vector<std::string>& displayNames) override;

    // The file chooser of the layout document.
    class Chooser final : public layout::PlaylistFileChooser {
    public:
        explicit Chooser(MainWindow& window) : window_(window) {}
        std::optional<std::filesystem::path> ChooseSavePath() override;
        std::optional<std::filesystem::path> ChooseOpenPath() override;

    private:
        MainWindow& window_;
    };

    MainWindowServices services_;
    app::Settings settings_;
    std::vector<app::LanguageEntry> languages_;
    platform::Event deviceIdle_{true};
    platform::Event stopRequest_{false};
    // Declared before every worker, so it outlives them all.
    WindowMessageTarget target_;
    layout::CdLayout layout_;
    // Goes before the layout it follows; the list's view lets go of it then.
    std::unique_ptr<TrackListModel> trackModel_;
    Chooser chooser_{*this};
    layout::LayoutDocument document_;
    app::AutoPlayVerb autoPlay_;

    // Widgets (owned by Qt's parent chain)
    LogWindow* logWindow_ = nullptr;
    QSplitter* splitter_ = nullptr;
    ui::SearchPanel* searchPanel_ = nullptr;
    UsageBar* usageBar_ = nullptr;
    ui::TrackList* trackList_ = nullptr;
    std::optional<StatusPanes> statusPanes_;
    QToolBar* toolBar_ = nullptr;
    QMenu* popup_ = nullptr;
    QPointer<import::ImportDialog> importDialog_;
    // Whether the transports are the system's (not a test's own maker).
    bool systemDrives_ = false;
    QMenu* languageMenu_ = nullptr;
    QActionGroup* languageGroup_ = nullptr;
    QActionGroup* skinGroup_ = nullptr;
    std::vector<app::SkinEntry> skins_;
    std::optional<skins::LoadedSkin> skin_;
    skins::ToolbarBand* toolbarBand_ = nullptr;
    QMap<int, QAction*> actions_;
    std::vector<QAction*> popupActions_;
    std::vector<QMenu*> menus_;
    std::unique_ptr<platform::MasterVolume> volume_;
    std::unique_ptr<player::PlayerWindow> player_;

    bool adding_ = false;
    bool exited_ = false;
    std::vector<std::string> recorderNames_;

    // Workers, last: they are stopped first.
    std::unique_ptr<layout::add::SourceProbes> ownProbes_;
    std::unique_ptr<layout::add::AddQueue> addQueue_;
    std::unique_ptr<layout::MeasureWorker> measureWorker_;
    std::unique_ptr<layout::search::FolderSearchPanel> search_;
    drive::discovery::RecorderModels models_;
    std::unique_ptr<drive::discovery::Recorder> recorder_;
    std::jthread driveCommand_;
    std::unique_ptr<velomar::burn::EjectRetry> eject_;
    QPointer<burn::BurnDialog> burnDialog_;
    QPointer<burn::EraseDialog> eraseDialog_;
    QPointer<burn::CdTextDialog> cdTextDialog_;
};

}  // namespace velomar::ui
