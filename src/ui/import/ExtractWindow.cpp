/*
 * Shows an ExtractProgressWindow's state and relays to it both the worker's posted messages and
 * the job's end. Messages arrive through target_ at OnMessage, and the finished event is queued
 * onto the window's thread as WorkerEnded. Both paths lead to ShowAndCloseWhenDone. It closes the
 * window only once the progress has a result and the job reports itself finished, and it joins the
 * worker before reading results. A successful read first turns the window into the verdict list,
 * which stays until Close, and closed_ keeps done from being called twice when both paths report
 * the end.
 */
#include "ui/import/ExtractWindow.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "import/extract/RipLog.h"
#include "ui/Localize.h"

namespace velomar::ui::import {
namespace {

// Widths of the verdict list's number and title columns; the verdict column stretches over the
// rest.
constexpr int kNumberColumnWidth = 40;
constexpr int kTitleColumnWidth = 170;

}  // namespace

ExtractWindow::ExtractWindow(QWidget* parent)
    // The caption is the progress's own (Show).
    : SectionDialog(kExtractSection, {}, parent),
      currentTrack_(new QLabel(this)),
      elapsed_(new QLabel(this)),
      estimated_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      reading_(new QLabel(this)),
      verdicts_(new QTreeWidget(this)),
      logPath_(new QLabel(this)),
      cancel_(AddButton(QStringLiteral("Cancel"), kExtractCancelId, QDialogButtonBox::RejectRole)),
      target_([this](platform::Message& message) { return OnMessage(message); })
{
    auto* currentLabel = new QLabel(QStringLiteral("Current track:"), this);
    auto* elapsedLabel = new QLabel(QStringLiteral("Time Elapsed:"), this);
    auto* estimatedLabel = new QLabel(QStringLiteral("Time Estimated:"), this);
    SetControlId(*currentLabel, kCurrentTrackLabelId);
    SetControlId(*elapsedLabel, kElapsedLabelId);
    SetControlId(*estimatedLabel, kEstimatedLabelId);
    currentLabel->setBuddy(currentTrack_);
    currentTrack_->setAccessibleName(QStringLiteral("Current track"));
    elapsed_->setAccessibleName(QStringLiteral("Time Elapsed"));
    estimated_->setAccessibleName(QStringLiteral("Time Estimated"));
    bar_->setAccessibleName(QStringLiteral("Progress"));
    // Range 0..100, which Show fills from the progress's barPosition.
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    reading_->setAccessibleName(QStringLiteral("Reading"));
    verdicts_->setAccessibleName(QStringLiteral("Verdicts"));
    verdicts_->setRootIsDecorated(false);
    verdicts_->setColumnCount(3);
    verdicts_->setColumnWidth(0, kNumberColumnWidth);
    verdicts_->setColumnWidth(1, kTitleColumnWidth);
    verdicts_->header()->setStretchLastSection(true);
    // The list and the log text stay hidden until ShowVerdicts fills them.
    verdicts_->hide();
    logPath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    logPath_->setWordWrap(true);
    logPath_->hide();

    auto* fields = new QGridLayout;
    fields->addWidget(currentLabel, 0, 0);
    fields->addWidget(currentTrack_, 0, 1, 1, 3);
    fields->addWidget(elapsedLabel, 1, 0);
    fields->addWidget(elapsed_, 1, 1);
    fields->addWidget(estimatedLabel, 1, 2);
    fields->addWidget(estimated_, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reading_);
    layout->addLayout(fields);
    layout->addWidget(bar_);
    layout->addWidget(verdicts_, 1);
    layout->addWidget(logPath_);
    layout->addWidget(&ButtonRow());
    resize(420, 170);
    Relabel();
    // Fills the caption and the fields from the progress before any message arrives.
    Show();
}

ExtractWindow::~ExtractWindow()
{
    // Members are destroyed in reverse order of declaration: the subscription, then the job, then
    // the target. The target is closed first, and the subscription is dropped here explicitly
    // before the job member goes.
    target_.Close();
    workerEnded_ = {};
}

void ExtractWindow::Follow(std::unique_ptr<velomar::import::ExtractJob> job)
{
    job_ = std::move(job);
    // With a null job nothing subscribes, and ShowAndCloseWhenDone, which needs job_, never closes
    // the window; only reject does.
    if (!job_) {
        return;
    }
    ShowReading(job_->Reading());
    // The event's handler only queues WorkerEnded onto this window's thread.
    workerEnded_ = job_->Finished().Subscribe(
        [this] { QMetaObject::invokeMethod(this, [this] { WorkerEnded(); }, Qt::QueuedConnection); });
    // The worker may have ended before the subscription.
    if (job_->Finished().IsSet()) {
        // WorkerEnded may then run twice, once from here and once from the event; closed_ keeps
        // the second run from closing the window again.
        QMetaObject::invokeMethod(this, [this] { WorkerEnded(); }, Qt::QueuedConnection);
    }
}

void ExtractWindow::ShowReading(const velomar::import::ExtractReading& reading)
{
    // The reading text is trimmed of surrounding whitespace before it is shown.
    reading_->setText(ToQString(velomar::import::ReadingText(reading)).trimmed());
}

bool ExtractWindow::ShowVerdicts(const std::vector<velomar::import::ExtractTrack>& tracks,
                                 const velomar::import::RipResult& result)
{
    // With no track in the result nothing changes, and ShowAndCloseWhenDone closes the window
    // accepted at once.
    if (result.tracks.empty()) {
        return false;
    }
    verdicts_->clear();
    for (const velomar::import::ExtractedTrack& track : result.tracks) {
        // Titles come from the requested tracks matched by index; a result track without a match
        // gets an empty title.
        const auto named = std::find_if(tracks.begin(), tracks.end(), [&](const velomar::import::ExtractTrack& given) {
            return given.index == track.index;
        });
        auto* row = new QTreeWidgetItem(verdicts_);
        // Numbers count from one with two digits and a leading zero: index 0 shows as 01, index 11
        // as 12.
        row->setText(0, QStringLiteral("%1").arg(track.index + 1, 2, 10, QLatin1Char('0')));
        row->setText(1, named != tracks.end() ? ToQString(named->name) : QString());
        row->setText(2, ToQString(velomar::import::TrackVerdictText(track)));
        row->setToolTip(2, row->text(2));
    }
    // The text under the list: the C2 note, the database problem and the log path each appear only
    // when present, then the accuracy line always follows.
    QStringList lines;
    if (result.errorPointers) {
        lines << ToQString(app::LangString(app::kTextC2Pointers));
    }
    if (!result.databaseProblem.empty()) {
        lines << ToQString(app::LangFormat(app::kTextDatabaseProblem, {result.databaseProblem}));
    }
    if (!result.log.empty()) {
        lines << ToQString(app::LangFormat(app::kTextRipLogPath, {result.log.string()}));
    }
    lines << ToQString(app::LangString(result.Accurate() ? app::kTextRipAccurateAll : app::kTextRipInaccurate));
    logPath_->setText(lines.join(QLatin1Char('\n')));
    // Set before Relabel, which then renames Cancel to Close.
    showingVerdicts_ = true;
    verdicts_->show();
    logPath_->show();
    // Grows the window by fixed amounts to make room for the list and the log text.
    resize(width() + 140, height() + 160);
    Relabel();
    return true;
}

void ExtractWindow::reject()
{
    // With the verdicts shown, Esc, the close box and Close all close the window accepted.
    if (showingVerdicts_) {
        closed_ = true;
        done(Accepted);
        return;
    }
    // While running, a cancel only asks the job to stop and refreshes the window; the worker's end
    // closes it later.
    if (job_ && progress_.Result() == velomar::import::ExtractWindowResult::Running) {
        progress_.Cancel(*job_);
        Show();
        return;
    }
    // Without a job, or once a result is reached, the dialog closes rejected.
    QDialog::reject();
}

std::intptr_t ExtractWindow::OnMessage(platform::Message& message)
{
    // Messages the progress does not handle return 0 and change nothing; handled ones refresh the
    // window and return 1.
    if (!progress_.Handle(message)) {
        return 0;
    }
    ShowAndCloseWhenDone();
    return 1;
}

void ExtractWindow::WorkerEnded()
{
    if (job_) {
        // Joined before the progress is told that the worker ended.
        job_->Join();
    }
    progress_.WorkerEnded();
    ShowAndCloseWhenDone();
}

void ExtractWindow::ShowAndCloseWhenDone()
{
    // The fields are refreshed on every report, including the one that closes the window.
    Show();
    // The window goes only once the worker has: until then a late message
    // still finds it.
    if (!closed_ && progress_.Result() != velomar::import::ExtractWindowResult::Running && job_ &&
        job_->Finished().IsSet()) {
        // The job has reported itself finished, so the worker is joined before its tracks and
        // results are read below.
        job_->Join();
        const bool read = progress_.Result() == velomar::import::ExtractWindowResult::Ok;
        // A successful read shows the verdicts once and returns without closing. When no track
        // came back, it falls through and closes accepted.
        if (read && !showingVerdicts_ && ShowVerdicts(job_->Tracks(), job_->Extracted())) {
            return;
        }
        // With the verdicts up, the window waits for Close, which goes through reject.
        if (!showingVerdicts_) {
            closed_ = true;
            done(read ? Accepted : Rejected);
        }
    }
}

void ExtractWindow::Show()
{
    setWindowTitle(ToQString(progress_.Caption()));
    currentTrack_->setText(ToQString(progress_.CurrentTrack()));
    const auto& texts = progress_.Texts();
    elapsed_->setText(ToQString(texts.elapsed));
    estimated_->setText(ToQString(texts.estimated));
    bar_->setValue(texts.barPosition);
    bar_->setFormat(ToQString(texts.barText));
    // The button stays enabled as Close while the verdicts show; during a run it is disabled once
    // a stop has been asked for.
    cancel_->setEnabled(showingVerdicts_ || !progress_.Stopping());
}

void ExtractWindow::Relabel()
{
    SectionDialog::Relabel();
    // The headers are taken from the language texts on every relabel, so a change of language
    // reaches them.
    verdicts_->setHeaderLabels({ToQString(app::LangString(app::kTextColumnNumber)),
                                ToQString(app::LangString(app::kTextColumnTitle)),
                                ToQString(app::LangString(app::kTextColumnVerdict))});
    // Only the verdict state renames Cancel; otherwise the label set by SectionDialog::Relabel
    // stands.
    if (showingVerdicts_) {
        cancel_->setText(ToQString(app::LangString(app::kTextClose)));
    }
}

}  // namespace velomar::ui::import
