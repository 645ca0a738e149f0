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

constexpr int kMessageCopiedToc = 135;
constexpr int kMessageNoDriver = 136;
constexpr int kMessageHelpMissing = 493;
constexpr std::string_view kHomePageAddress = "https://www.velomar.org/";

}  // namespace

const CommandInfo* FindCommand(int id)
{
    for (const auto& command : kCommands) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

void MainWindow::BuildActions()
{
    for (const auto& command : kCommands) {
        auto* action = new QAction(
            QString::fromUtf8(command.label.data(), static_cast<qsizetype>(command.label.size())), this);
        SetCommandId(*action, command.id);
        action->setData(command.id);
        if (!command.key.empty()) {
            action->setShortcut(QKeySequence(
                QString::fromLatin1(command.key.data(), static_cast<qsizetype>(command.key.size()))));
            // Keys belong to the main window alone, never to a dialog over it.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
        connect(action, &QAction::triggered, this, [this, id = command.id] { OnCommand(id); });
        actions_.insert(command.id, action);
    }
    actions_.value(kSearchPanel)->setCheckable(true);
}

void MainWindow::BuildMenus()
{
    for (const auto& menuInfo : kMenus) {
        auto* menu = menuBar()->addMenu(
            QString::fromUtf8(menuInfo.label.data(), static_cast<qsizetype>(menuInfo.label.size())));
        menus_.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
        for (int index = 0; index < menuInfo.count; ++index) {
            const int id = menuInfo.commands[static_cast<std::size_t>(index)];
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
    toolbarBand_ = new ToolbarBand(*toolBar_);
    for (const auto& tool : kToolbar) {
        if (tool.command == 0) {
            toolBar_->addSeparator();
            continue;
        }
        auto* action = actions_.value(tool.command);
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
            popupActions_.push_back(nullptr);
            continue;
        }
        auto* action = popup_->addAction(ToQString(app::LangString(item.labelMessage)));
        SetCommandId(*action, item.command);
        connect(action, &QAction::triggered, this, [this, id = item.command] { OnCommand(id); });
        popupActions_.push_back(action);
    }
    connect(popup_, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
}

QAction* MainWindow::Action(int id) const
{
    return actions_.value(id);
}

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
    OnCommand(id);
    return true;
}

// The menu's enable rules; commands whose windows are not built yet stay
// disabled whatever the state.
void MainWindow::UpdateCommands()
{
    const auto& state = layout_.Commands();
    const bool hasRows = layout_.RowCount() > 0;
    const bool hasRecorder = recorder_ && recorder_->Driver() != nullptr;
    const auto enable = [this](int id, bool enabled) {
        const auto* command = FindCommand(id);
        const bool works = command && command->availability == Availability::Works;
        if (auto* action = actions_.value(id)) {
            action->setEnabled(works && enabled);
        }
    };
    for (const auto& command : kCommands) {
        enable(command.id, true);
    }
    enable(kSaveLayout, state.canSave);
    enable(kDeleteSelected, state.canDelete);
    enable(kDeleteAll, hasRows);
    enable(kMoveUp, state.canMoveUp);
    enable(kMoveDown, state.canMoveDown);
    enable(kProperty, state.canShowProperties);
    enable(kCopyToc, hasRows);
    enable(kBurnNow, state.canBurn && hasRecorder);
    enable(kPlay, state.canPlay);
    enable(kEject, hasRecorder);
    enable(kCloseTray, hasRecorder);
    for (std::size_t index = 0; index < kPopup.size(); ++index) {
        if (auto* action = popupActions_.empty() ? nullptr : popupActions_[index]) {
            action->setEnabled(IsCommandEnabled(kPopup[index].command));
        }
    }
    setWindowTitle(ToQString(state.windowTitle));
}

void MainWindow::OnCommand(int id)
{
    switch (id) {
        case kNewLayout:
            NewLayout();
            break;
        case kOpenLayout:
            OpenLayout();
            break;
        case kSaveLayout:
            SaveLayout(false);
            break;
        case kSaveLayoutAs:
            SaveLayout(true);
            break;
        case kPrintCover:
            PrintCover();
            break;
        case kShowLog:
            logWindow_->show();
            logWindow_->raise();
            break;
        case kExit:
            close();
            break;
        case kAddFiles:
            AddFilesCommand();
            break;
        case kImportTracks:
            OpenImportDialog();
            break;
        case kDeleteSelected:
            layout_.DeleteSelected();
            break;
        case kDeleteAll:
            layout_.DeleteAll();
            break;
        case kMoveUp:
            layout_.MoveUp();
            break;
        case kMoveDown:
            layout_.MoveDown();
            break;
        case kSelectAll:
            layout_.SetAllChecked(true);
            break;
        case kSelectNone:
            layout_.SetAllChecked(false);
            break;
        case kClearSearchResult:
            search_->ClearSearchResult();
            break;
        case kCopyToc:
            CopyTableOfContents();
            break;
        case kEject:
        case kCloseTray:
            RunDriveCommand(id == kEject);
            break;
        case kBurnNow:
            BurnNow();
            break;
        case kErase:
            EraseRewritable();
            break;
        case kCdTextInfo:
            ShowCdTextInfo();
            break;
        case kEnglish:
            SelectLanguage(id);
            break;
        case kSearchPanel:
            ToggleSearchPanel();
            break;
        case kOptions:
            ShowOptions(0);
            break;
        case kNoSkins:
            SelectSkin(-1);
            break;
        case kHelpContent:
            OpenHelp();
            break;
        case kHomePage:
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(
                kHomePageAddress.data(), static_cast<qsizetype>(kHomePageAddress.size()))));
            break;
        case kAbout:
            ShowAbout();
            break;
        case kPlay:
            PlayCommand();
            break;
        case kVolumeControl:
            StartVolumeControl();
            break;
        case kProperty:
            ShowProperties();
            break;
        case kCheckNewVersion:
            RunUpdateCheck();
            break;
        default:
            // The commands of windows not built yet are disabled and never come here.
            break;
    }
    RefreshRows();
    PlayerRowsChanged();
}

void MainWindow::AddFilesCommand()
{
    const auto files =
        services_.dialogs.ChooseFilesToAdd(this, settings_.sourcePath, QtFilters(layout::add::AddFilesFilters()));
    if (files.empty()) {
        return;
    }
    AddFiles(files);
    settings_.sourcePath = files.back().parent_path();
}

void MainWindow::AddFiles(const std::vector<std::filesystem::path>& files)
{
    addQueue_->Append(layout::add::RequestsForFiles(files, services_.presenter));
}

void MainWindow::NewLayout()
{
    WaitForMeasurements();
    document_.NewLayout();
}

void MainWindow::OpenLayout()
{
    WaitForMeasurements();
    auto opened = document_.OpenLayout();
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
    WaitForMeasurements();
    QApplication::clipboard()->setText(ToQString(layout_.CopyTableOfContents()));
    app::LangMessageBox(services_.presenter, kMessageCopiedToc,
                        {app::MessageButtons::Ok, app::MessageIcon::Information});
}

void MainWindow::ToggleSearchPanel()
{
    settings_.searchPanel = settings_.searchPanel == 1 ? 0 : 1;
    searchPanel_->setVisible(settings_.searchPanel == 1);
    actions_.value(kSearchPanel)->setChecked(settings_.searchPanel == 1);
}

void MainWindow::SelectLanguage(int commandId)
{
    if (!app::SelectLanguage(commandId, languages_, services_.paths)) {
        return;
    }
    settings_.language = app::CurrentLanguage().LanguageFile();
    settings_.helpFile = app::CurrentLanguage().HelpFile();
    // Every open window relabels itself from the new file.
    for (auto* window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void MainWindow::OpenHelp(std::string_view topic)
{
    const auto help = app::CurrentLanguage().HelpFile();
    std::error_code error;
    if (!std::filesystem::is_regular_file(help, error)) {
        services_.presenter.Show(app::LangFormat(kMessageHelpMissing, {help.string()}), "Velomar",
                                 {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    auto address = QUrl::fromLocalFile(ToDisplayName(help));
    address.setFragment(QString::fromLatin1(topic.data(), static_cast<qsizetype>(topic.size())));
    QDesktopServices::openUrl(address);
}

void MainWindow::ShowAbout()
{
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
        app::LangMessageBox(services_.presenter, kMessageNoDriver,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    if (RefuseBusyDrive()) {
        return;
    }
    if (driveCommand_.joinable()) {
        driveCommand_.join();
    }
    deviceIdle_.Reset();
    auto* transport = recorder_->Transport();
    driveCommand_ = std::jthread([this, transport, eject] {
        const bool done = eject ? drive::mmc::EjectAndRelease(*transport) : drive::mmc::LoadAndRelease(*transport);
        deviceIdle_.Set();
        target_.Post(platform::Message{kDriveCommandDoneMessage, done ? 1 : 0, 0, {}, {}});
    });
}

}  // namespace velomar::ui
