// The main window's construction: widgets, settings applied, workers started
// and the recorder set up, in the order the program has always initialised.
#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/LanguageFile.h"
#include "app/Localize.h"
#include "app/Texts.h"
#include "drive/discovery/RecorderDriver.h"
#include "drive/transport/CommandTrace.h"
#include "layout/ExactMeasurer.h"
#include "layout/TrackTexts.h"
#include "ui/Colours.h"
#include "ui/CommandTable.h"
#include "ui/Localize.h"
#include "ui/ToolbarPictures.h"
#include "ui/burn/BurnDialog.h"
#include "ui/burn/CdTextDialog.h"
#include "ui/burn/EraseDialog.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui {
namespace {

constexpr int kNumberColumnWidth = 45;

}  // namespace

// Settings are loaded before layout_ is built because the layout's measurer reads the MP3 decoder
// watchdog from them. Members start in the header's declaration order, not this list's order, so
// settings_ must stay declared before layout_, and document_ after layout_ and chooser_. Every
// message posted to target_ reaches OnMessage.
MainWindow::MainWindow(MainWindowServices services)
    : services_(std::move(services)),
      settings_(app::LoadSettings(services_.paths)),
      target_([this](platform::Message& message) { return OnMessage(message); }),
      layout_(services_.presenter,
              layout::MpegTrackMeasurer(static_cast<std::uint32_t>(settings_.mp3DecoderWatchDog))),
      document_(layout_, chooser_, services_.presenter),
      autoPlay_(services_.autoPlayStore)
{
    setObjectName(
        ToQString(kMainWindowSection));
    setAccessibleName(QStringLiteral("Velomar"));
    // The language table must exist before BuildMenus, whose BuildLanguageMenu adds one checkable
    // action for each of its entries.
    languages_ = app::BuildLanguageTable(services_.paths);
    // ScsiTrace names the file that takes every command sent to a drive; a
    // file that cannot be written leaves the program untraced.
    if (!settings_.scsiTrace.empty()) {
        drive::transport::CommandTrace::Start(settings_.scsiTrace);
    }
    // Found before BuildMenus builds the Skins menu and before ApplySavedSkin runs further down.
    skins_ = app::FindSkins(services_.paths);

    // Actions come first: BuildMenus, BuildToolBar, BuildPopup and ApplySettingsToWidgets look
    // them up by command id in actions_, and actions_.value gives null for an id not yet inserted.
    BuildActions();
    BuildMenus();
    BuildCentre();
    // Parented to the window, so Qt deletes it with the window. It must exist before addQueue_,
    // which is handed its message target.
    logWindow_ = new LogWindow(this, services_.logClock);
    setAcceptDrops(true);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("velomar")));
    BuildToolBar();
    BuildStatusBar();
    BuildPopup();
    // The usage bar starts at zero until the first ShowStatus reaches it.
    usageBar_->SetUsage(0);
    // Paired with Restore at the end of the destructor: the audio CD's default verb in
    // autoPlayStore is put aside for as long as the window lives.
    autoPlay_.SaveAndClear();
    // Needs trackList_, splitter_, searchPanel_ and the Search Panel action, all built above.
    ApplySettingsToWidgets();
    // recorder_ is still null here, so Localize skips the device line; languageGroup_ and
    // trackModel_ must already exist.
    Localize();
    ApplySavedSkin();

    // A test may pass its own probes. Otherwise the window makes them and owns them in ownProbes_,
    // which is declared before addQueue_ and search_ and so outlives both.
    if (!services_.probes) {
        ownProbes_ = std::make_unique<layout::add::AudioSourceProbes>(
            static_cast<std::uint32_t>(settings_.mp3DecoderWatchDog));
        services_.probes = ownProbes_.get();
    }
    // The listener and panel interfaces are private bases, so the references are taken here,
    // inside a member, where the conversion is allowed.
    layout::add::AddQueueListener& listener = *this;
    // The add worker posts its results to the window and its log lines to the log window's target.
    addQueue_ =
        std::make_unique<layout::add::AddQueue>(target_, &logWindow_->Target(), *services_.probes, &listener);
    measureWorker_ = std::make_unique<layout::MeasureWorker>(
        layout::MpegTrackMeasurer(static_cast<std::uint32_t>(settings_.mp3DecoderWatchDog)), target_);
    // The layout starts its length measurements through this worker, which posts the results back
    // to target_.
    layout_.SetMeasurementStarter(measureWorker_->Starter());
    layout::search::SearchPanelWindow& panelWindow = *this;
    search_ = std::make_unique<layout::search::FolderSearchPanel>(target_, *services_.probes, panelWindow,
                                                                  services_.presenter);

    // Each problem met while loading the recorder models becomes one log line, posted through the
    // log's target just like a worker's line.
    std::vector<std::string> problems;
    models_ = drive::discovery::LoadRecorderModels(services_.paths, problems);
    for (const auto& problem : problems) {
        logWindow_->Target().Post(platform::Message{platform::WM_LOG_TEXT, 0, 1, problem, {}});
    }
    // With no maker given, the system's transports are used, and systemDrives_ records that
    // choice.
    if (!services_.makeTransport) {
        systemDrives_ = true;
        services_.makeTransport = drive::discovery::SystemTransportMaker(services_.presenter);
    }
    // The window is the recorder's view through a private base, hence the explicit cast.
    recorder_ = std::make_unique<drive::discovery::Recorder>(drive::discovery::RecorderServices{
        services_.presenter, static_cast<drive::discovery::RecorderView&>(*this), models_, services_.paths,
        services_.makeTransport, drive::discovery::MakeRecorderDriver});
    recorder_->Setup(settings_);
    // The eject shares stopRequest_ and deviceIdle_ with the window; DriveBusy reads deviceIdle_,
    // so a running eject blocks other drive commands.
    eject_ = std::make_unique<velomar::burn::EjectRetry>(stopRequest_, deviceIdle_);
    ShowStatus();
}

MainWindow::~MainWindow()
{
    // The burn flow's dialogs and the eject go before the recorder they use.
    delete burnDialog_;
    delete eraseDialog_;
    delete cdTextDialog_;
    // The stop is signalled before eject_ goes, on the same event the eject was built with.
    stopRequest_.Set();
    eject_.reset();
    // Workers still sending get their answer at once, so each of them ends.
    target_.Close();
    // Workers go only after target_ is closed, so none of them is left waiting on an answer while
    // it is torn down.
    search_.reset();
    measureWorker_.reset();
    addQueue_.reset();
    // The tray thread holds a pointer to the recorder's transport, so it is joined before
    // recorder_ is reset.
    if (driveCommand_.joinable()) {
        driveCommand_.join();
    }
    recorder_.reset();
    autoPlay_.Restore();
}

void MainWindow::BuildCentre()
{
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    searchPanel_ = new ui::SearchPanel({[this] { SearchNow(); }, [this] { StopSearch(); },
                                        [this](const std::filesystem::path& folder) {
                                            // Lists the folder's files, passing whether the
                                            // ListFile setting is on, then shows the busy cursor
                                            // while the listing runs.
                                            search_->ListFolder(folder, settings_.listFile == 1);
                                            UpdateBusyCursor();
                                        }},
                                       splitter_);
    splitter_->addWidget(searchPanel_);

    auto* right = new QWidget(splitter_);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    usageBar_ = new UsageBar(right);
    // The model follows the layout: selection changes, status changes, and files dropped on the
    // list, which go through AddFiles.
    trackModel_ = std::make_unique<TrackListModel>(
        layout_,
        TrackListModel::Followers{[this] { trackList_->FollowLayoutSelectionSoon(); }, [this] { ShowStatus(); },
                                  [this](const std::vector<std::filesystem::path>& files) { AddFiles(files); }},
        nullptr);
    // Activating a row runs the Property command; the second callback plays the given row.
    trackList_ = new ui::TrackList(layout_, *trackModel_,
                                   {[this] { RunCommand(kProperty); }, [this](int row) { PlayRowAt(row); }}, right);
    SetControlId(*trackList_, kTrackListId);
    trackList_->setAccessibleName(QStringLiteral("CD layout"));
    rightLayout->addWidget(usageBar_);
    rightLayout->addWidget(trackList_, 1);
    splitter_->addWidget(right);
    // Only the right side takes the extra width when the window grows; the search panel keeps its
    // own width.
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);

    connect(trackList_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowPopup(position); });
    // The split is stored as the user drags; anything under kMinimumSplit is raised to it.
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this](int position, int) { settings_.splitX = std::max(position, kMinimumSplit); });
}

void MainWindow::BuildStatusBar()
{
    // The status bar's pane callback opens the options at their first tab.
    statusPanes_.emplace(*statusBar(), [this] { ShowOptions(0); });
}

void MainWindow::ApplySettingsToWidgets()
{
    // The number column holds the check box before the number.
    const int numberWidth = kNumberColumnWidth + style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // The widths are in column order, with the number column at index 0 and location last.
    const auto widths = {numberWidth,          settings_.titleWidth,  settings_.artistWidth,
                         settings_.albumWidth, settings_.lengthWidth, settings_.locationWidth};
    int column = 0;
    for (const int width : widths) {
        // A saved width under 10 pixels, 0 for example, becomes 10, so no column disappears.
        trackList_->setColumnWidth(column++, std::max(width, 10));
    }
    ApplyListColours();

    settings_.splitX = std::max(settings_.splitX, kMinimumSplit);
    // The right side gets the rest of the saved width, and never less than 200: a 600-wide window
    // with a split of 500 gives sizes 500 and 200.
    splitter_->setSizes({settings_.splitX, std::max(settings_.windowWidth - settings_.splitX, 200)});
    searchPanel_->setVisible(settings_.searchPanel == 1);
    actions_.value(kSearchPanel)->setChecked(settings_.searchPanel == 1);
}

void MainWindow::ShowPlaced()
{
    // When maximized, the saved geometry is not applied at all.
    if (settings_.maximized == 1) {
        showMaximized();
        return;
    }
    // A width of 0 or less means no saved placement, and the window shows where the system puts
    // it.
    if (settings_.windowWidth > 0) {
        // Best effort: Wayland places windows itself; size and state hold.
        setGeometry(settings_.windowX, settings_.windowY, settings_.windowWidth, settings_.windowHeight);
    }
    show();
}

void MainWindow::StoreWindowSettings()
{
    settings_.maximized = isMaximized() ? 1 : 0;
    // Geometry is kept only while the window is not maximized, so the saved normal placement
    // survives a maximized exit.
    if (!isMaximized()) {
        const auto placed = geometry();
        settings_.windowX = placed.x();
        settings_.windowY = placed.y();
        settings_.windowWidth = placed.width();
        settings_.windowHeight = placed.height();
    }
    // The number column is not stored; ApplySettingsToWidgets works its width out each time.
    settings_.titleWidth = trackList_->columnWidth(layout::kTitleColumn);
    settings_.artistWidth = trackList_->columnWidth(layout::kArtistColumn);
    settings_.albumWidth = trackList_->columnWidth(layout::kAlbumColumn);
    settings_.lengthWidth = trackList_->columnWidth(layout::kLengthColumn);
    settings_.locationWidth = trackList_->columnWidth(layout::kLocationColumn);
    // A child reports hidden while the window itself is hidden, so the setting drops to 0 only
    // when the window is visible and the panel is not.
    settings_.searchPanel = searchPanel_->isVisible() || !isVisible() ? settings_.searchPanel : 0;
}

void MainWindow::Localize()
{
    LocalizeWindow(*this, kMainWindowSection);
    LocalizeMenu(*menuBar(), app::kMainMenuSection);
    for (const auto& tool : kToolbar) {
        if (auto* action = actions_.value(tool.command)) {
            action->setIconText(ToQString(app::LangString(tool.label)));
            // Without a tooltip text of its own, a tool's tooltip is its icon text.
            action->setToolTip(tool.tooltip ? ToQString(app::LangString(*tool.tooltip)) : action->iconText());
        }
    }
    for (std::size_t index = 0; index < kPopup.size(); ++index) {
        // popupActions_ holds null at separator indexes, so its indexes match kPopup.
        if (auto* action = popupActions_[index]) {
            // The language file's own wording for the popup command wins; the label's translated
            // string is the fallback.
            const auto localized = app::LocalizedMenuCommand(app::kPopupMenuSection, kPopup[index].command);
            action->setText(
                ToQString(localized.empty() ? app::LangString(kPopup[index].label) : localized));
        }
    }
    trackModel_->Relabel();
    for (auto* action : languageGroup_->actions()) {
        const int id = action->data().toInt();
        action->setChecked(false);
        const auto current = app::CurrentLanguage().LanguageFile();
        // English is checked only when the current language file is the English one. Any other
        // entry is checked when its command id and file both match.
        const bool english = id == kEnglish && current == app::EnglishLanguageFile(services_.paths);
        const bool chosen =
            std::any_of(languages_.begin(), languages_.end(), [&](const app::LanguageEntry& entry) {
                return entry.commandId == id && entry.languageFile == current;
            });
        action->setChecked(english || chosen);
    }
    // Null while the constructor's first Localize runs.
    if (recorder_) {
        recorder_->ShowDeviceAgain();
    }
    layout_.UpdateTotals();
    ShowStatus();
}

void MainWindow::changeEvent(QEvent* event)
{
    // SelectLanguage sends LanguageChange to this window too. The check on kNewLayout keeps
    // Localize from running before BuildActions has filled actions_.
    if (event->type() == QEvent::LanguageChange && actions_.contains(kNewLayout)) {
        Localize();
    }
    QMainWindow::changeEvent(event);
}

}  // namespace velomar::ui
