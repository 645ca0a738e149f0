/*
 * Runs the burn dialog from the options page to its last page. Burn stores the options, asks about
 * simulation and checks the driver and disc. It then makes the workers and starts either the
 * normalization pass or the burn, and the message handlers move the stages on. Cancel and failures
 * go through EndWork, which either joins the workers at once or, when there is a window, waits for
 * WM_BURN_WORK_ENDED before FinishEnding shows the last page and may eject. Changed follows view
 * changes so the owner can redraw.
 */
#include "burn/session/BurnSession.h"

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/mmc/MmcOperations.h"
#include "platform/MessageIds.h"

namespace velomar::burn {
namespace {

constexpr const char* kMmcDriverName = "MMC";

std::array<StageName, kStageCount> StageNames(const std::string& driverName)
{
    // Only a driver named exactly "MMC" gets the cue-sheet step; any other name, empty included,
    // gets the table-of-contents step.
    return {StageName::Normalizing,
            driverName == kMmcDriverName ? StageName::SendingCueSheet : StageName::WritingTableOfContents,
            StageName::BurningTrackData, StageName::ClosingCd, StageName::Verifying};
}

std::string StageLabel(StageName name)
{
    // Only the cue-sheet and verify labels come from the string table; the rest stay English.
    // Verifying breaks out to the shared return so every enum value yields a label.
    switch (name) {
        case StageName::Normalizing:
            return "Normalizing audio data";
        case StageName::WritingTableOfContents:
            return "Writing table of content";
        case StageName::SendingCueSheet:
            return app::LangString(app::kTextSendingCueSheet);
        case StageName::BurningTrackData:
            return "Burning track data";
        case StageName::ClosingCd:
            return "Closing CD";
        case StageName::Verifying:
            break;
    }
    return app::LangString(app::kTextVerifying);
}

}  // namespace

std::string BurnDialogTitle(const std::string& title, bool simulating)
{
    return simulating ? app::FormatText("%s [%s]", {title, app::LangString(app::kTextSimulation)}) : title;
}

BurnSession::BurnSession(BurnSessionParts parts)
    : settings_(parts.settings),
      presenter_(parts.presenter),
      recorder_(std::move(parts.recorder)),
      layout_(parts.layout),
      makeWork_(std::move(parts.makeWork)),
      eject_(parts.eject),
      log_(parts.log),
      now_(std::move(parts.now)),
      window_(parts.window),
      runOnDrive_(std::move(parts.runOnDrive)),
      options_(parts.settings, recorder_.cdText, recorder_.writeSpeeds)
{
    view_.stageNames = StageNames(recorder_.driverName);
    std::ranges::transform(view_.stageNames, view_.stageLabels.begin(), StageLabel);
    view_.cancelCaption = "Cancel";
}

BurnSession::~BurnSession()
{
    // A session destroyed mid-burn still stops and joins its workers before its members go away.
    if (work_) {
        work_->StopAndJoin();
    }
}

std::chrono::steady_clock::duration BurnSession::Elapsed() const
{
    return state_ == BurnState::Options ? std::chrono::steady_clock::duration{} : now_() - started_;
}

void BurnSession::LeaveOptions()
{
    options_.Leave(settings_);
}

bool BurnSession::Burn()
{
    if (state_ != BurnState::Options) {
        return false;
    }
    // Settings are stored before any question, so a declined simulation or a failed check still
    // keeps the chosen options.
    options_.StoreForBurn(settings_);
    if (options_.choices.simulate && !AskToSimulate()) {
        return false;
    }
    if (!recorder_.driverReady || recorder_.transport == nullptr) {
        // Without a driver every check after this would fail; stop here.
        app::LangMessageBox(presenter_, app::kTextDriverNotReady,
                            {app::MessageButtons::Ok, app::MessageIcon::Stop});
        return false;
    }
    if (!CheckDisc()) {
        return false;
    }
    // Workers are made only once every check has passed, so a refused burn leaves work_ empty.
    work_ = makeWork_(options_.choices, options_.WritesCdText());
    BeginProgress();
    if (options_.choices.normalize) {
        SetStage(BurnStage::Normalizing, StageMark::Current);
        // A pass that cannot start counts as a failure with empty text; state_ is still Preparing,
        // so no eject follows.
        if (!work_->StartPrescan()) {
            OnFailure({});
        }
    } else {
        StartBurning();
    }
    Changed();
    return true;
}

bool BurnSession::AskToSimulate()
{
    return app::LangMessageBox(presenter_, app::kTextSimulateQuestion,
                               {app::MessageButtons::YesNo, app::MessageIcon::Question}) ==
           app::MessageAnswer::Yes;
}

// The progress page replaces the options page, which is left.
void BurnSession::BeginProgress()
{
    options_.Leave(settings_);
    view_.page = BurnPage::Progress;
    view_.simulating = options_.choices.simulate;
    view_.verifies = settings_.verifyAfterBurn != 0 && !options_.choices.simulate;
    view_.okEnabled = false;
    state_ = BurnState::Preparing;
    started_ = now_();
}

void BurnSession::StartBurning()
{
    // Without normalization the first stage is marked done at once.
    SetStage(BurnStage::Normalizing, StageMark::Done);
    SetStage(BurnStage::TableOfContents, StageMark::Current);
    // A burn that did not start leaves state_ at Preparing; the WM_PRODUCER_ERROR it posted then
    // reaches HandlePreparing as a failure.
    if (work_->StartBurn()) {
        state_ = BurnState::Burning;
    }
}

std::optional<DialogResult> BurnSession::Ok()
{
    if (state_ == BurnState::Failed || state_ == BurnState::Succeeded) {
        return DialogResult::Closed;
    }
    return std::nullopt;
}

std::optional<DialogResult> BurnSession::Cancel()
{
    if (Stopping()) {
        return std::nullopt;
    }
    if (state_ == BurnState::Preparing || state_ == BurnState::Burning) {
        view_.cancelCaption = app::LangString(app::kTextClose);
        // The disc is ejected only if the burn itself ran; cancelling the normalization pass
        // leaves it in.
        EndWork(BurnPage::Cancelled, BurnState::Cancelled, state_ == BurnState::Burning);
        Changed();
        return std::nullopt;
    }
    return state_ == BurnState::Succeeded ? DialogResult::Succeeded : DialogResult::Closed;
}

// The eject waits until every thread has ended and the queue is empty, so
// no block of this burn is left for the next one and the eject never meets
// a writer still talking to the drive. A window is not held meanwhile: a
// writer inside a drive command may take that command's whole time-out.
void BurnSession::EndWork(BurnPage page, BurnState state, bool ejectAfter)
{
    ending_ = Ending{page, state, ejectAfter};
    // Without a window, or without workers, the stop waits on this thread and the last page shows
    // at once.
    if (window_ == nullptr || !work_) {
        if (work_) {
            work_->StopAndJoin();
        }
        FinishEnding();
        return;
    }
    view_.progressText = app::LangString(app::kTextPleaseWait);
    view_.cancelEnabled = false;
    // The callback runs on a worker-owned thread, so it only posts; FinishEnding runs when Handle
    // receives that message.
    work_->Stop([window = window_] { window->Post(platform::Message{platform::WM_BURN_WORK_ENDED, 0, 0, {}, {}}); });
}

void BurnSession::FinishEnding()
{
    // The ending is copied and cleared first, so Stopping() is false before the new page and state
    // are set.
    const auto ending = *ending_;
    ending_.reset();
    view_.page = ending.page;
    view_.cancelEnabled = true;
    state_ = ending.state;
    if (ending.ejectAfter) {
        auto* transport = recorder_.transport;
        eject_.Start([transport] { return drive::mmc::EjectAndRelease(*transport); });
    }
}

void BurnSession::OnDrive(const std::function<void()>& command)
{
    if (runOnDrive_) {
        runOnDrive_(command);
    } else {
        command();
    }
}

void BurnSession::SetStage(BurnStage stage, StageMark mark)
{
    view_.marks[static_cast<std::size_t>(stage)] = mark;
}

void BurnSession::Changed()
{
    if (onChanged_) {
        onChanged_();
    }
}

}  // namespace velomar::burn
