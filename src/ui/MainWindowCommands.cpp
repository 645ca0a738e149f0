// The main window's commands: one QAction per command, shared by the menu,
// the toolbar, the popup and the key, and what each command does.
#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QUrl>

#include <map>
#include <span>

#include "app/LanguageFile.h"
#include "app/Texts.h"
#include "drive/mmc/MmcOperations.h"
#include "layout/SaveAsName.h"
#include "layout/add/AddQueueSources.h"
#include "ui/CommandTable.h"
#include "ui/Localize.h"
#include "ui/ToolbarPictures.h"

namespace velomar::ui {
namespace {

// Opened in the desktop's browser by the Program Home Page command.
constexpr std::string_view kHomePageAddress = "https://www.velomar.org/";

}  // namespace

// Each entry holds the command id, the menu label with its & mnemonic, the key text (empty: no
// key), what the command runs, and optionally ShowLayout, which makes RunCommandOf refresh the
// enable rules and the player afterwards. The table is static, so it lasts the whole program;
// BuildActions captures entries by reference and relies on that.
std::span<const CommandInfo> MainWindow::Commands()
{
    using enum AfterCommand;
    static constexpr auto kTable = std::to_array<CommandInfo>({
        {kNewLayout, "&New CD Layout", "Ctrl+N", [](MainWindow& window) { window.NewLayout(); }, ShowLayout},
        {kOpenLayout, "&Open CD Layout...", "Ctrl+O", [](MainWindow& window) { window.OpenLayout(); },
         ShowLayout},
        {kSaveLayout, "&Save", "Ctrl+S", [](MainWindow& window) { window.SaveLayout(false); }, ShowLayout},
        {kSaveLayoutAs, "Save As...", "", [](MainWindow& window) { window.SaveLayout(true); }, ShowLayout},
        {kCdTextInfo, "CD Text &Info...", "", [](MainWindow& window) { window.ShowCdTextInfo(); }},
        {kPrintCover, "Print Cover...", "", [](MainWindow& window) { window.PrintCover(); }},
        {kShowLog, "&Log", "", [](MainWindow& window) {
             // Close only hides the log window, so showing and raising it brings back the same
             // lines.
             window.logWindow_->show();
             window.logWindow_->raise();
         }},
        {kExit, "&Exit", "", [](MainWindow& window) { window.close(); }},
        {kAddFiles, "Add &Files...", "Ctrl+F", [](MainWindow& window) { window.AddFilesCommand(); }, ShowLayout},
        {kImportTracks, "Import Audio CD Tracks", "Ctrl+I", [](MainWindow& window) { window.OpenImportDialog(); }},
        {kDeleteSelected, "&Delete", "Del", [](MainWindow& window) { window.layout_.DeleteSelected(); },
         ShowLayout},
        {kDeleteAll, "Delete All", "", [](MainWindow& window) { window.layout_.DeleteAll(); }, ShowLayout},
        {kMoveUp, "Move &Up", "Ctrl+Up", [](MainWindow& window) { window.layout_.MoveUp(); }, ShowLayout},
        {kMoveDown, "Move &Down", "Ctrl+Down", [](MainWindow& window) { window.layout_.MoveDown(); }, ShowLayout},
        {kSelectAll, "Select &All", "Ctrl+A", [](MainWindow& window) { window.layout_.SetAllChecked(true); },
         ShowLayout},
        {kSelectNone, "Select None", "", [](MainWindow& window) { window.layout_.SetAllChecked(false); },
         ShowLayout},
        {kClearSearchResult, "&Clear Search Result", "Ctrl+R",
         [](MainWindow& window) { window.search_->ClearSearchResult(); }, ShowLayout},
        {kProperty, "Property", "", [](MainWindow& window) { window.ShowProperties(); }, ShowLayout},
        {kCopyToc, "Copy TOC to Clipboard", "Ctrl+C", [](MainWindow& window) { window.CopyTableOfContents(); }},
        {kBurnNow, "&Burn Now!", "Ctrl+B", [](MainWindow& window) { window.BurnNow(); }, ShowLayout},
        {kPlay, "Play", "Ctrl+P", [](MainWindow& window) { window.PlayCommand(); }, ShowLayout},
        {kErase, "Erase ReWritable...", "", [](MainWindow& window) { window.EraseRewritable(); }},
        {kEject, "&Eject CD", "Ctrl+X", [](MainWindow& window) { window.RunDriveCommand(true); }},
        {kCloseTray, "&Close CD-ROM", "Ctrl+Z", [](MainWindow& window) { window.RunDriveCommand(false); }},
        {kVolumeControl, "&Volume Control", "Ctrl+V", [](MainWindow& window) { window.StartVolumeControl(); }},
        {kOptions, "&Options...", "Ctrl+Q", [](MainWindow& window) { window.ShowOptions(0); }, ShowLayout},
        {kEnglish, "&English", "", [](MainWindow& window) { window.SelectLanguage(kEnglish); }, ShowLayout},
        {kSearchPanel, "Search Panel", "", [](MainWindow& window) { window.ToggleSearchPanel(); }},
        {kNoSkins, "No Skins", "", [](MainWindow& window) { window.SelectSkin(-1); }},
        {kHelpContent, "&Content", "F1", [](MainWindow& window) { window.OpenHelp(); }},
        {kHomePage, "Program &Home Page", "", [](MainWindow&) {
             QDesktopServices::openUrl(QUrl(ToQString(kHomePageAddress)));
         }},
        {kCheckNewVersion, "Check For &New Version", "", [](MainWindow& window) { window.RunUpdateCheck(); }},
        {kAbout, "&About...", "", [](MainWindow& window) { window.ShowAbout(); }},
    });
    // The span points into the static table, so the caller may keep it.
    return kTable;
}

void MainWindow::RunCommandOf(const CommandInfo& command)
{
    command.run(*this);
    // Commands without ShowLayout leave the enable state alone; it is refreshed again whenever a
    // menu or the popup opens.
    if (command.after == AfterCommand::ShowLayout) {
        UpdateCommands();
        PlayerRowsChanged();
    }
}

void MainWindow::BuildActions()
{
    for (const auto& command : Commands()) {
        auto* action = new QAction(ToQString(command.label), this);
        SetCommandId(*action, command.id);
        // The id also goes in the action's data, which Localize reads from the language actions,
        // English included.
        action->setData(command.id);
        if (!command.key.empty()) {
            action->setShortcut(QKeySequence(ToQString(command.key)));
            // Keys belong to the main window alone, never to a dialog over it.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // Adding the action to the window makes its key work even where no menu or toolbar shows
        // it.
        addAction(action);
        // The entry is captured by reference, which holds because Commands returns a static table.
        connect(action, &QAction::triggered, this, [this, &command] { RunCommandOf(command); });
        // QMap::insert replaces, so a duplicate id would leave only the last action in actions_.
        actions_.insert(command.id, action);
    }
    // Checkable so the menu entry shows whether the panel is on.
    actions_.value(kSearchPanel)->setCheckable(true);
}

void MainWindow::BuildMenus()
{
    for (const auto& menuInfo : kMenus) {
        auto* menu = menuBar()->addMenu(
            ToQString(menuInfo.label));
        menus_.push_back(menu);
        // Each menu re-runs the enable rules just before it opens, so its entries match the
        // layout's current state.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
        for (int index = 0; index < menuInfo.count; ++index) {
            const int id = menuInfo.commands[static_cast<std::size_t>(index)];
            // In the menu table, 0 stands for a separator, and kLanguageMenu and kSkinMenu stand
            // for submenus; every other id is a shared action.
            if (id == 0) {
                menu->addSeparator();
            } else if (id == kLanguageMenu) {
                languageMenu_ = menu->addMenu(QStringLiteral("&Language"));
                BuildLanguageMenu();
            } else if (id == kSkinMenu) {
                BuildSkinMenu(*menu->addMenu(QStringLiteral("&Skins")));
            } else {
                menu->addAction(actions_.value(id));
            }
        }
    }
}

void MainWindow::BuildLanguageMenu()
{
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);
    // English is the table's own command; the other languages get actions made from languages_.
    auto* english = actions_.value(kEnglish);
    english->setCheckable(true);
    languageGroup_->addAction(english);
    languageMenu_->addAction(english);
    for (const auto& entry : languages_) {
        auto* action = languageMenu_->addAction(ToQString(entry.displayName));
        action->setCheckable(true);
        action->setData(entry.commandId);
        SetCommandId(*action, entry.commandId);
        languageGroup_->addAction(action);
        // The command id is captured by value, since entry is local to the loop.
        connect(action, &QAction::triggered, this, [this, id = entry.commandId] { SelectLanguage(id); });
    }
}

void MainWindow::BuildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    toolbarBand_ = new skins::ToolbarBand(*toolBar_);
    for (const auto& tool : kToolbar) {
        // A command of 0 marks a separator in the toolbar table as well.
        if (tool.command == 0) {
            toolBar_->addSeparator();
            continue;
        }
        auto* action = actions_.value(tool.command);
        // Icons load from the data folder, so a toolbar action shares its icon with the menu
        // entry.
        action->setIcon(ToolbarIcon(services_.paths.dataFolder, tool.picture));
        toolBar_->addAction(action);
    }
}

void MainWindow::BuildPopup()
{
    popup_ = new QMenu(this);
    for (const auto& item : kPopup) {
        if (item.command == 0) {
            popup_->addSeparator();
            // A null is stored for each separator so popupActions_ keeps the same indexes as
            // kPopup, which Localize and UpdateCommands both rely on.
            popupActions_.push_back(nullptr);
            continue;
        }
        auto* action = popup_->addAction(ToQString(app::LangString(item.label)));
        SetCommandId(*action, item.command);
        // The popup entry fires the shared action, so the command runs through RunCommandOf just
        // as it does from the menu.
        connect(action, &QAction::triggered, actions_.value(item.command), &QAction::trigger);
        popupActions_.push_back(action);
    }
    connect(popup_, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
}

QAction* MainWindow::Action(int id) const
{
    return actions_.value(id);
}

// An unknown id has no action and counts as disabled.
bool MainWindow::IsCommandEnabled(int id) const
{
    const auto* action = actions_.value(id);
    return action && action->isEnabled();
}

bool MainWindow::RunCommand(int id)
{
    if (!IsCommandEnabled(id)) {
        return false;
    }
    // trigger runs the command through RunCommandOf, including its ShowLayout refresh.
    actions_.value(id)->trigger();
    return true;
}

// The menu's enable rules.
void MainWindow::UpdateCommands()
{
    const auto& state = layout_.Commands();
    const bool hasRows = layout_.RowCount() > 0;
    // Commands that need a drive also need a driver to have been set up.
    const bool hasRecorder = recorder_ && recorder_->Driver() != nullptr;
    // Each action is set once to its final state: an action turned on and
    // off again would repaint its buttons and menu entries each time, and
    // this runs on every change of the layout.
    std::map<int, bool> enabled;
    for (const auto& command : Commands()) {
        // Any command not named below is always enabled.
        enabled[command.id] = true;
    }
    enabled[kSaveLayout] = state.canSave;
    enabled[kDeleteSelected] = state.canDelete;
    enabled[kDeleteAll] = hasRows;
    enabled[kMoveUp] = state.canMoveUp;
    enabled[kMoveDown] = state.canMoveDown;
    enabled[kProperty] = state.canShowProperties;
    enabled[kCopyToc] = hasRows;
    // Burning needs both a layout that can burn and a recorder with a driver.
    enabled[kBurnNow] = state.canBurn && hasRecorder;
    enabled[kPlay] = state.canPlay;
    enabled[kEject] = hasRecorder;
    enabled[kCloseTray] = hasRecorder;
    // std::map holds each id only once, so each action is set exactly once.
    for (const auto& [id, on] : enabled) {
        if (auto* action = actions_.value(id)) {
            action->setEnabled(on);
        }
    }
    for (std::size_t index = 0; index < kPopup.size(); ++index) {
        // Until BuildPopup has filled the list, indexing it would go out of range, so an empty
        // list skips the popup.
        if (auto* action = popupActions_.empty() ? nullptr : popupActions_[index]) {
            // A popup entry follows the enabled state of the main action it fires.
            action->setEnabled(IsCommandEnabled(kPopup[index].command));
        }
    }
    // The title follows the layout state on every change as well.
    setWindowTitle(ToQString(state.windowTitle));
}

void MainWindow::AddFilesCommand()
{
    const auto files =
        services_.dialogs.ChooseFilesToAdd(this, settings_.sourcePath, QtFilters(layout::add::AddFilesFilters()));
    // An empty list means the dialog was cancelled, and sourcePath stays as it was.
    if (files.empty()) {
        return;
    }
    AddFiles(files);
    // The next dialog starts in the folder of the last file chosen: picking /music/a.mp3 and
    // /music/b.mp3 leaves /music.
    settings_.sourcePath = files.back().parent_path();
}

void MainWindow::AddFiles(const std::vector<std::filesystem::path>& files)
{
    addQueue_->Append(layout::add::RequestsForFiles(files, services_.presenter));
}

void MainWindow::NewLayout()
{
    // Pending length measurements finish before the document changes the layout.
    WaitForMeasurements();
    document_.NewLayout();
}

void MainWindow::OpenLayout()
{
    WaitForMeasurements();
    auto opened = document_.OpenLayout();
    // The opened playlist's entries go through the add worker, the same way added files do.
    if (opened.opened && !opened.entries.empty()) {
        addQueue_->Append(std::move(opened.entries));
    }
}

void MainWindow::SaveLayout(bool askForName)
{
    WaitForMeasurements();
    if (askForName) {
        document_.SaveLayoutAs();
    } else {
        document_.SaveLayout();
    }
}

std::optional<std::filesystem::path> MainWindow::Chooser::ChooseSavePath()
{
    const auto chosen = window_.services_.dialogs.ChoosePlaylistToSave(&window_, window_.settings_.sourcePath,
                                                                       QtFilters(layout::playlist::kPlaylistFilter));
    if (!chosen) {
        return std::nullopt;
    }
    // SaveAsPath may refuse the name. Then the refusal is shown and nullopt goes back, so the
    // document does not save.
    auto path = layout::SaveAsPath(chosen->path, chosen->filterKind);
    if (!path) {
        layout::ShowRefusedSaveName(chosen->path, window_.services_.presenter);
    }
    return path;
}

std::optional<std::filesystem::path> MainWindow::Chooser::ChooseOpenPath()
{
    return window_.services_.dialogs.ChoosePlaylistToOpen(&window_, window_.settings_.sourcePath,
                                                          QtFilters(layout::playlist::kPlaylistFilter));
}

void MainWindow::CopyTableOfContents()
{
    // Waits first so every checked row has its measured length in the copied table.
    WaitForMeasurements();
    QApplication::clipboard()->setText(ToQString(layout_.CopyTableOfContents()));
    app::LangMessageBox(services_.presenter, app::kTextCopiedToc,
                        {app::MessageButtons::Ok, app::MessageIcon::Information});
}

void MainWindow::ToggleSearchPanel()
{
    // Flips between 1 and 0; any other stored value counts as off and becomes 1.
    settings_.searchPanel = settings_.searchPanel == 1 ? 0 : 1;
    searchPanel_->setVisible(settings_.searchPanel == 1);
    actions_.value(kSearchPanel)->setChecked(settings_.searchPanel == 1);
}

void MainWindow::SelectLanguage(int commandId)
{
    // When the selection fails, the settings and labels stay as they were.
    if (!app::SelectLanguage(commandId, languages_, services_.paths)) {
        return;
    }
    // Stored in the settings so the next start uses the same language and help file.
    settings_.language = app::CurrentLanguage().LanguageFile();
    settings_.helpFile = app::CurrentLanguage().HelpFile();
    // Every open window relabels itself from the new file.
    for (auto* window : QApplication::topLevelWidgets()) {
        // This window is among the top-level widgets, so its changeEvent runs Localize as well.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void MainWindow::OpenHelp(std::string_view topic)
{
    const auto help = app::CurrentLanguage().HelpFile();
    std::error_code error;
    // The error_code form keeps an unreadable path from throwing; it just counts as missing.
    if (!std::filesystem::is_regular_file(help, error)) {
        services_.presenter.Show(app::LangFormat(app::kTextHelpMissing, {help.string()}), "Velomar",
                                 {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    auto address = QUrl::fromLocalFile(ToDisplayName(help));
    // The topic goes in as the URL fragment; with no argument it is "intro".
    address.setFragment(ToQString(topic));
    QDesktopServices::openUrl(address);
}

void MainWindow::ShowAbout()
{
    // The dialog's title is the About entry's own label with & and "..." removed, so "&About..."
    // becomes "About".
    QMessageBox::about(this,
                       actions_.value(kAbout)->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")),
                       QStringLiteral("<b>Velomar</b> %1<br>MP3 and WAV files to audio CDs.")
                           .arg(QCoreApplication::applicationVersion()));
}

// Opening or closing the tray runs beside the window: the drive may take
// seconds, and the window never waits on it. While it runs the drive is busy,
// so no second command goes to it.
void MainWindow::RunDriveCommand(bool eject)
{
    if (!recorder_ || !recorder_->Transport()) {
        app::LangMessageBox(services_.presenter, app::kTextDriverNotInitialized,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    if (RefuseBusyDrive()) {
        return;
    }
    // RefuseBusyDrive has passed, so any earlier thread has already set deviceIdle_, and this join
    // only waits for its last steps.
    if (driveCommand_.joinable()) {
        driveCommand_.join();
    }
    // Reset before the thread starts so the drive counts as busy at once, and a second drive
    // command, a burn or an erase is refused.
    deviceIdle_.Reset();
    // Captured as a raw pointer; the destructor joins this thread before recorder_ is reset.
    auto* transport = recorder_->Transport();
    driveCommand_ = std::jthread([this, transport, eject] {
        // Whether the tray moved shows in the drive itself; the commands only
        // need the drive free again.
        if (eject) {
            drive::mmc::EjectAndRelease(*transport);
        } else {
            drive::mmc::LoadAndRelease(*transport);
        }
        // The drive is marked free before the refresh is queued, so UpdateCommands sees it idle.
        deviceIdle_.Set();
        // The refresh is queued to run on the window's thread, because the actions must not be
        // touched from this worker thread.
        QMetaObject::invokeMethod(this, [this] { UpdateCommands(); }, Qt::QueuedConnection);
    });
}

}  // namespace velomar::ui
