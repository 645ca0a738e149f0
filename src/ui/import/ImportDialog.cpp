// The import dialog's widgets and what they show of the session.
#include "ui/import/ImportDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/DriveTransport.h"
#include "import/localdb/LocalDiscDatabase.h"
#include "ui/Localize.h"
#include "ui/import/ExtractWindow.h"
#include "ui/import/ImportRowsModel.h"
#include "ui/import/MatchChooserDialog.h"
#include "update/AccurateRipDownload.h"

namespace velomar::ui::import {
namespace {

// Widths of the track list's first three columns, set again on every Relabel.
constexpr std::array kColumnWidths = {60, 270, 75};

// The reader list always ends with the image recorder, so that "Load
// image..." has a drive to load into.
app::Settings WithImageRecorder(app::Settings settings)
{
    // Only the copy handed to the transport changes; services_.settings keeps its own value.
    settings.imageRecorder = 1;
    return settings;
}

}  // namespace

ImportDialog::ImportDialog(ImportDialogServices services, QWidget* parent)
    : SectionDialog(kImportSection, {}, parent),
      services_(std::move(services)),
      target_([this](platform::Message& message) { return OnMessage(message); }),
      imageRecorder_(drive::discovery::MakeImageRecorder(services_.settings))
{
    // The controls come first because ShowSession, run at the end of the constructor, fills them.
    BuildControls();
    // The transport is made with the image recorder forced on and then moved into the session;
    // transport_ stays as a plain pointer for ImageRecorderIndex and the extraction hold.
    auto transport =
        services_.makeTransport(WithImageRecorder(services_.settings), imageRecorder_, presenter_);
    transport_ = transport.get();
    // The session receives the settings, the presenter, this dialog's target, the owner, the
    // transport, the local disc database for the settings and paths, and the media poll interval.
    session_ = std::make_unique<velomar::import::ImportSession>(velomar::import::ImportSessionParts{
        services_.settings,
        presenter_,
        target_,
        services_.owner,
        std::move(transport),
        velomar::import::localdb::LocalDiscDatabase::ForSettings(services_.settings, services_.paths),
        {},
        services_.mediaPollInterval});
    // The rip context carries the program name with its version, and the AccurateRip fetch built
    // from the settings.
    session_->SetRipContext(velomar::import::RipContext{std::string("Velomar ") + VELOMAR_VERSION,
                                                        update::AccurateRipFetch(services_.settings)});
    Relabel();
    ShowSession();
}

ImportDialog::~ImportDialog()
{
    // A drive worker asking a question gets its answer at once from now on.
    target_.Close();
    // Waits for a drive worker still running, since its closures use session_ and this dialog.
    if (driveWorker_.joinable()) {
        driveWorker_.join();
    }
    // The extraction window and the chooser are released explicitly, in this order, at the end of
    // the destructor body.
    extraction_.reset();
    chooser_.reset();
}

void ImportDialog::BuildControls()
{
    auto* deviceLabel = new QLabel(QStringLiteral("Device:"), this);
    readers_ = new QComboBox(this);
    readers_->setAccessibleName(QStringLiteral("Device"));
    deviceLabel->setBuddy(readers_);
    play_ = new QPushButton(this);
    play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    play_->setAccessibleName(QStringLiteral("Play"));
    stop_ = new QPushButton(this);
    stop_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    stop_->setAccessibleName(QStringLiteral("Stop"));
    eject_ = new QPushButton(this);
    eject_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    eject_->setAccessibleName(QStringLiteral("Eject"));
    loadImage_ = new QPushButton(QStringLiteral("Load &image..."), this);
    status_ = new QLabel(this);
    status_->setAccessibleName(QStringLiteral("Status"));
    // The model reads the session only through ReadableSession, so it sees none while the drive
    // worker runs; ShowSession is its second callback.
    rows_ = new ImportRowsModel([this] { return ReadableSession(); }, [this] { ShowSession(); }, this);
    trackList_ = new QTreeView(this);
    trackList_->setModel(rows_);
    trackList_->setAccessibleName(QStringLiteral("Tracks"));
    trackList_->setRootIsDecorated(false);
    trackList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    trackList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    extract_ = new QPushButton(QStringLiteral("&Extract"), this);
    queryCddb_ = new QPushButton(QStringLiteral("&Query CDDB"), this);
    refresh_ = new QPushButton(QStringLiteral("&Refresh CD"), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);

    SetControlId(*deviceLabel, kDeviceLabelId);
    SetControlId(*loadImage_, kLoadImageButtonId);
    SetControlId(*extract_, kExtractButtonId);
    SetControlId(*queryCddb_, kQueryCddbButtonId);
    SetControlId(*refresh_, kRefreshButtonId);
    SetControlId(*close_, kCloseButtonId);
    // No button becomes the default when it takes focus.
    for (auto* button : {play_, stop_, eject_, loadImage_, extract_, queryCddb_, refresh_, close_}) {
        button->setAutoDefault(false);
    }

    auto* drive = new QHBoxLayout;
    drive->addWidget(deviceLabel);
    drive->addWidget(readers_, 1);
    drive->addWidget(play_);
    drive->addWidget(stop_);
    drive->addWidget(eject_);
    drive->addWidget(loadImage_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(extract_);
    buttons->addWidget(queryCddb_);
    buttons->addWidget(refresh_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(drive);
    layout->addWidget(status_);
    layout->addWidget(trackList_, 1);
    layout->addLayout(buttons);
    resize(580, 420);

    // activated fires only on a user's choice, not on the setCurrentIndex in ShowSession.
    connect(readers_, &QComboBox::activated, this, [this](int index) { ChooseReader(index); });
    connect(play_, &QPushButton::clicked, this, [this] { Play(); });
    connect(trackList_, &QTreeView::doubleClicked, this, [this] { Play(); });
    // Stop, Eject and Refresh run on the drive worker through RunOnDrive.
    connect(stop_, &QPushButton::clicked, this, [this] { RunOnDrive([this] { session_->Stop(); }); });
    connect(eject_, &QPushButton::clicked, this, [this] { RunOnDrive([this] { session_->Eject(); }); });
    connect(loadImage_, &QPushButton::clicked, this, [this] { ChooseImage(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { RunOnDrive([this] { session_->Refresh(); }); });
    connect(extract_, &QPushButton::clicked, this, [this] { Extract(); });
    connect(queryCddb_, &QPushButton::clicked, this, [this] { QueryCddb(); });
    connect(close_, &QPushButton::clicked, this, [this] { CloseDialog(); });
    connect(trackList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { TakeListSelection(); });
}

QPushButton& ImportDialog::Button(int controlId)
{
    // Any id not listed, kCloseButtonId included, gives the Close button.
    switch (controlId) {
        case kExtractButtonId:
            return *extract_;
        case kQueryCddbButtonId:
            return *queryCddb_;
        case kRefreshButtonId:
            return *refresh_;
        case kPlayButtonId:
            return *play_;
        case kStopButtonId:
            return *stop_;
        case kEjectButtonId:
            return *eject_;
        case kLoadImageButtonId:
            return *loadImage_;
        default:
            return *close_;
    }
}

void ImportDialog::Start()
{
    // The dialog blocks the application's other windows while it is shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    // The session opens on the drive worker only after the dialog is visible.
    RunOnDrive([this] { session_->Open(); });
}

void ImportDialog::Relabel()
{
    SectionDialog::Relabel();
    rows_->Relabel();
    // Column widths are set again after the model has relabelled its headers.
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column) {
        trackList_->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }
}

void ImportDialog::ShowSession()
{
    // While the drive worker holds the session, or there is none, only the controls change:
    // everything but Close turns off.
    if (DriveWorking() || !session_) {
        ShowControls();
        return;
    }
    setWindowTitle(ToQString(session_->Caption()));
    status_->setText(ToQString(session_->StatusText()));
    {
        // Signals are blocked while the list is cleared and refilled, so the rebuild sends no
        // change signals.
        const QSignalBlocker blocker(readers_);
        readers_->clear();
        for (const auto& name : session_->ReaderNames()) {
            readers_->addItem(ToQString(name));
        }
        readers_->setCurrentIndex(session_->SelectedReader());
    }
    rows_->ShowSession(*session_);
    FollowSessionSelection();
    // The matches on offer belonged to a disc that is no longer shown.
    if (chooser_ && !session_->PendingChoice()) {
        chooser_->reject();
    }
    ShowControls();
}

// The session's selection wins; the list's own change that follows finds
// the session agreeing already.
void ImportDialog::FollowSessionSelection()
{
    // Each selected session row becomes a range from its first column to its last.
    QItemSelection selection;
    const auto& rows = session_->Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].selected) {
            const int shown = static_cast<int>(row);
            selection.select(rows_->index(shown, 0), rows_->index(shown, rows_->columnCount() - 1));
        }
    }
    // The selection is set only when it differs from the list's current one.
    if (selection != trackList_->selectionModel()->selection()) {
        trackList_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
}

void ImportDialog::TakeListSelection()
{
    velomar::import::ImportSession* session = ReadableSession();
    if (session == nullptr) {
        return;
    }
    // Every row is written, selected or not, so the session mirrors the list row for row.
    for (int row = 0; row < rows_->rowCount(); ++row) {
        session->SetSelected(static_cast<std::size_t>(row), trackList_->selectionModel()->isRowSelected(row));
    }
}

velomar::import::ImportSession* ImportDialog::ReadableSession()
{
    return DriveWorking() ? nullptr : session_.get();
}

// While the drive worker runs, the session is its own: nothing of it is read.
void ImportDialog::ShowControls()
{
    // The dialog counts as free when a session exists, no drive worker runs and no extraction
    // window is open; otherwise every control but Close turns off.
    const bool free = session_ && !DriveWorking() && !extraction_;
    // Default ImportControls when not free, so the session is not read while the worker holds it.
    const auto controls = free ? session_->Controls() : velomar::import::ImportControls{};
    // The drive controls also need a drive, while Load image needs only the refresh permission, so
    // an image can be loaded into a dialog that has no reader yet.
    const bool drive = free && session_->HasDrive();
    readers_->setEnabled(drive && controls.readerChoice);
    // Play also needs the player's play callback.
    play_->setEnabled(drive && controls.play && services_.player.play);
    stop_->setEnabled(drive && controls.stop);
    eject_->setEnabled(drive && controls.eject);
    loadImage_->setEnabled(free && controls.refresh);
    refresh_->setEnabled(drive && controls.refresh);
    extract_->setEnabled(drive && controls.extract);
    queryCddb_->setEnabled(drive && controls.queryCddb);
    close_->setEnabled(true);
    if (DriveWorking()) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void ImportDialog::QueryCddb()
{
    // The query is started on this thread, not on the drive worker.
    session_->QueryCddb();
    ShowSession();
}

// Several matches wait for the user: the chooser opens over the dialog and
// answers for the disc it was opened for.
void ImportDialog::OfferMatches()
{
    const auto& pending = session_->PendingChoice();
    // One chooser at a time, and none without a pending choice.
    if (!pending || chooser_) {
        return;
    }
    chooser_ = std::make_unique<MatchChooserDialog>(pending->matches, this);
    // The ticket is captured now, so the answer goes to the disc the chooser was opened for.
    connect(chooser_.get(), &QDialog::finished, this, [this, ticket = pending->ticket] {
        const auto chosen = chooser_->Chosen();
        // The dialog is still inside its own finished signal, so it is released and deleted later.
        // chooser_ is empty before AnswerMatchChoice and ShowSession run, so OfferMatches can open
        // a new chooser.
        chooser_.release()->deleteLater();
        session_->AnswerMatchChoice(ticket, chosen);
        ShowSession();
    });
    chooser_->open();
}

void ImportDialog::ChooseReader(int index)
{
    // When RunOnDrive reports false, ShowSession puts the combo box back to the session's reader.
    if (!RunOnDrive([this, index] { session_->ChooseReader(index); })) {
        ShowSession();
    }
}

void ImportDialog::ChooseImage()
{
    // Without a chooser service the button does nothing.
    if (!services_.chooseImage) {
        return;
    }
    if (const auto cueFile = services_.chooseImage(this)) {
        LoadImage(*cueFile);
    }
}

void ImportDialog::LoadImage(const std::filesystem::path& cueFile)
{
    // A dialog still without a reader (its opening was refused while the
    // drive was busy) lists the readers first.
    RunOnDrive(
        [this, cueFile] {
            // On the drive worker the image is loaded into the recorder; an empty problem text
            // means it loaded.
            imageProblem_ = imageRecorder_->LoadImage(cueFile);
            if (imageProblem_.empty() && !session_->HasDrive()) {
                session_->Open();
            }
        },
        [this, cueFile] {
            // The second closure reads imageProblem_ as the first closure left it.
            if (!imageProblem_.empty()) {
                services_.presenter.Show(
                    app::LangFormat(app::kTextImageNotLoaded, {cueFile.string(), imageProblem_}),
                    session_->Caption(), {app::MessageButtons::Ok, app::MessageIcon::Stop});
                return;
            }
            const auto index = ImageRecorderIndex();
            // Switch to the recorder when it is not the selected reader; otherwise refresh so the
            // new image is read.
            if (index && *index != session_->SelectedReader()) {
                RunOnDrive([this, reader = *index] { session_->ChooseReader(reader); });
            } else {
                RunOnDrive([this] { session_->Refresh(); });
            }
        });
}

std::optional<int> ImportDialog::ImageRecorderIndex() const
{
    // No session, no transport, or a drive worker running gives no index, so the transport's
    // devices are not read while the drive is busy.
    if (!session_ || !transport_ || DriveWorking()) {
        return std::nullopt;
    }
    const auto& devices = transport_->AllDevices();
    for (std::size_t index = 0; index < devices.size(); ++index) {
        // The first image recorder among the transport's devices; its position is used as the
        // reader index.
        if (drive::discovery::IsImageRecorder(devices[index])) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

// The selected tracks through the mini player, read from the disc while
// they play; nothing while the drive works or is held by another window.
void ImportDialog::Play()
{
    // A double click also lands here, so the button's state guards both paths.
    if (!play_->isEnabled()) {
        return;
    }
    // When deviceIdle is unset the user gets a notice and nothing plays.
    if (!services_.deviceIdle.IsSet()) {
        app::LangMessageBox(services_.presenter, app::kTextDeviceBusy,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    const auto reader = session_->Reader();
    std::vector<velomar::player::CdTrack> tracks;
    for (const velomar::import::ImportRow& row : session_->RowsToPlay()) {
        // Each track carries the reader, its start and end sectors, the disc artist and the row's
        // title.
        tracks.push_back(velomar::player::CdTrack{reader, row.startSector, row.endSector, session_->DiscArtist(), row.title});
    }
    // With no rows to play, the player is not called.
    if (!tracks.empty()) {
        services_.player.play(std::move(tracks));
    }
}

void ImportDialog::ForgetPlay()
{
    if (services_.player.forget) {
        services_.player.forget();
    }
}

void ImportDialog::Extract()
{
    RunOnDrive(
        [this] {
            // The hold and the preparation run on the drive worker; without a transport a default
            // HoldOutcome is kept.
            extractHold_ = transport_ ? transport_->HoldSelectedDevice() : drive::transport::HoldOutcome{};
            if (extractHold_.Held()) {
                prepared_ = session_->PrepareExtract();
            }
        },
        [this] {
            // A hold that is not held shows its refusal text and is cleared.
            if (!extractHold_.Held()) {
                services_.presenter.Show(extractHold_.refusal, session_->Caption(),
                                         {app::MessageButtons::Ok, app::MessageIcon::Stop});
                extractHold_ = {};
                return;
            }
            // std::move leaves prepared_ holding a moved-from vector, so it is reset explicitly.
            if (auto tracks = std::move(prepared_)) {
                prepared_.reset();
                StartExtraction(std::move(*tracks));
            }
            // The hold is kept only while an extraction window exists; it is also released when
            // preparation gave no tracks or the job did not start.
            if (!extraction_) {
                extractHold_ = {};
            }
        });
}

void ImportDialog::StartExtraction(std::vector<velomar::import::ExtractTrack> tracks)
{
    auto window = std::make_unique<ExtractWindow>(this);
    // The session's job posts its progress to the window's target.
    auto job = session_->StartExtract(std::move(tracks), window->Target());
    // Without a job the window is destroyed unshown and Extract releases the hold.
    if (!job) {
        return;
    }
    window->Follow(std::move(job));
    // extraction_ is set before ShowControls, which then turns the controls off.
    extraction_ = std::move(window);
    connect(extraction_.get(), &QDialog::finished, this, [this] { ExtractionClosed(); });
    extraction_->open();
    ShowControls();
}

// The error is shown once the window has gone; the dialog stays open for the
// next disc.
void ImportDialog::ExtractionClosed()
{
    // Read before the window is released; deleteLater deletes it only after its finished signal
    // has returned.
    const std::string error = extraction_->Progress().ErrorText();
    extraction_.release()->deleteLater();
    // Ending the extraction releases the drive hold.
    extractHold_ = {};
    if (!error.empty()) {
        services_.presenter.Show(error, session_->Caption(),
                                 {app::MessageButtons::Ok, app::MessageIcon::Stop});
    }
    ReplayWaitingMessages();
    ShowSession();
}

void ImportDialog::reject()
{
    // Esc and the close box take the same path as Close.
    CloseDialog();
}

// Close: a drive worker is let finish first; an extraction window above
// takes Esc itself. The session then ends on the drive worker: its media
// watcher may be inside a drive command, and its CDDB worker ends on the
// cancel.
void ImportDialog::CloseDialog()
{
    // An open extraction window keeps the dialog open.
    if (extraction_) {
        return;
    }
    // closeRequested_ is set even when the close has to wait for the drive worker below.
    closeRequested_ = true;
    ForgetPlay();
    if (DriveWorking()) {
        return;
    }
    // Without a session the dialog closes at once.
    if (!session_) {
        done(Rejected);
        return;
    }
    // Rejecting the chooser emits its finished signal, whose handler answers the session before
    // the session ends.
    if (chooser_) {
        chooser_->reject();
    }
    // The session is destroyed on a new drive worker, and DriveWorkDone is then queued back to
    // this dialog's thread.
    driveWorker_ = std::jthread([this] {
        session_.reset();
        QMetaObject::invokeMethod(this, [this] { DriveWorkDone(); }, Qt::QueuedConnection);
    });
    // Refreshes the controls once the closing worker has started.
    ShowControls();
}

}  // namespace velomar::ui::import
