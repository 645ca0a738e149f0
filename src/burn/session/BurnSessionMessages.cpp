// The burn session's answers to the workers' messages. Each state takes only
// the messages that belong to it: one that arrives late (a progress after a
// cancel, a second failure) or early changes nothing on the page showing.
#include "app/TextIds.h"
#include "app/Texts.h"
#include "disc/CdGeometry.h"
#include "burn/session/BurnSession.h"
#include "burn/session/ProgressText.h"
#include "drive/recorder/BaseDriver.h"
#include "platform/MessageIds.h"

namespace velomar::burn {

// Log lines go to the log window in every state, even while stopping; without a log window they
// are dropped.
void BurnSession::Handle(platform::Message message)
{
    if (message.id == platform::WM_LOG_TEXT) {
        if (log_ != nullptr) {
            log_->Take(message);
        }
        return;
    }
    if (Stopping()) {
        // Whatever the ending workers still say is past; only their end counts.
        if (message.id == platform::WM_BURN_WORK_ENDED) {
            // Only now does the last page show and the state change, followed by a redraw.
            FinishEnding();
            Changed();
        }
        return;
    }
    // Each running state has its own handler. A message in any other state, or one its handler
    // does not take, changes nothing and requests no redraw.
    const bool handled = state_ == BurnState::Preparing ? HandlePreparing(message)
                         : state_ == BurnState::Burning ? HandleBurning(message)
                                                        : false;
    if (handled) {
        Changed();
    }
}

// The normalization pass runs; the burn has not started.
bool BurnSession::HandlePreparing(platform::Message& message)
{
    using namespace platform;
    switch (message.id) {
        case WM_PRESCAN_PROGRESS:
            OnProgress(message);
            return true;
        case WM_PRESCAN_DONE:
            // Levels go into the layout before the burn starts, so burning this layout again skips
            // the pass.
            work_->StoreLevelsInLayout();
            StartBurning();
            return true;
        case WM_PRODUCER_ERROR:
            // A failure here ends from Preparing, so OnFailure requests no eject.
            OnFailure(message.text);
            return true;
        default:
            return false;
    }
}

bool BurnSession::HandleBurning(platform::Message& message)
{
    using namespace platform;
    switch (message.id) {
        case WM_LEADIN_PROGRESS:
        // Lead-in, writing and closing progress all drive the same bar.
        case WM_WRITE_PROGRESS:
        case WM_FINISH_PROGRESS:
            OnProgress(message);
            return true;
        case WM_BURN_WRITING:
            OnBurnWriting();
            return true;
        case WM_PRODUCER_ERROR:
            OnFailure(message.text);
            return true;
        case WM_BURN_DONE:
            OnSuccess();
            return true;
        case WM_DATA_DONE:
            OnDataDone();
            return true;
        case WM_FLUSHING:
            SetProgressText(app::LangString(app::kTextFlushing));
            return true;
        case WM_PLEASE_WAIT:
            SetProgressText(app::LangString(app::kTextPleaseWait));
            return true;
        case WM_VERIFY_STARTED:
            OnVerifyStarted();
            return true;
        case WM_VERIFY_PROGRESS:
            OnProgress(message);
            return true;
        case WM_VERIFY_DONE:
            // A report is kept only if the message carries one; OnSuccess marks the verify stage
            // done only when it exists.
            if (auto report = message.record.Take<verify::VerifyReport>()) {
                view_.verifyReport = std::move(*report);
            }
            return true;
        default:
            return false;
    }
}

void BurnSession::OnProgress(platform::Message& message)
{
    // The bar and the text both come from the one tenths value computed from wParam and lParam.
    SetProgress(ProgressTenths(message.wParam, message.lParam));
    // Buffer fill changes only when the message carries one; otherwise the last reported value
    // stays.
    if (const auto fill = message.record.Take<drive::BufferFill>()) {
        view_.bufferFill = fill->PercentFull();
    }
}

void BurnSession::SetProgress(int tenths)
{
    view_.barPosition = ProgressBarPosition(tenths);
    view_.progressText = ProgressText(tenths);
}

void BurnSession::SetProgressText(std::string text)
{
    view_.progressText = std::move(text);
}

void BurnSession::OnBurnWriting()
{
    SetStage(BurnStage::TableOfContents, StageMark::Done);
    SetStage(BurnStage::TrackData, StageMark::Current);
}

void BurnSession::OnDataDone()
{
    // Each new phase restarts the bar at 0, so closing does not begin at the track data's final
    // position.
    view_.barPosition = 0;
    view_.progressText = "0%";
    SetStage(BurnStage::TrackData, StageMark::Done);
    SetStage(BurnStage::Closing, StageMark::Current);
}

void BurnSession::OnVerifyStarted()
{
    view_.barPosition = 0;
    view_.progressText = "0%";
    SetStage(BurnStage::Closing, StageMark::Done);
    SetStage(BurnStage::Verifying, StageMark::Current);
}

void BurnSession::OnFailure(const std::string& text)
{
    view_.errorText = text;
    if (log_ != nullptr) {
        log_->Append(text, LogKind::Error);
        log_->Show();
    }
    view_.cancelCaption = app::LangString(app::kTextClose);
    // The error is logged and the log shown before the stop. The disc is ejected only if a burn
    // was running, so a failed normalization pass leaves it in.
    EndWork(BurnPage::Error, BurnState::Failed, state_ == BurnState::Burning);
}

void BurnSession::OnSuccess()
{
    SetStage(BurnStage::Closing, StageMark::Done);
    if (view_.verifyReport) {
        SetStage(BurnStage::Verifying, StageMark::Done);
        view_.verifiedText = verify::VerifiedText(*view_.verifyReport);
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Elapsed()).count();
    // Playing time is the audio bytes divided by the CD byte rate and split into minutes and
    // seconds, so 200 s gives 3 and 20; elapsed time is split the same way.
    const auto totalSeconds = layout_.totalBytes / disc::kCdBytesPerSecond;
    view_.totalsText =
        app::LangFormat(app::kTextBurnTotals, {layout_.trackCount, totalSeconds / 60, totalSeconds % 60,
                                               std::int64_t{elapsed / 60}, std::int64_t{elapsed % 60}});
    view_.successText = app::LangString(options_.choices.simulate ? app::kTextTestPassed : app::kTextBurned);
    view_.page = BurnPage::Success;
    view_.cancelCaption = app::LangString(app::kTextClose);
    // Workers end by themselves after WM_BURN_DONE, so Join waits for them before the state
    // becomes Succeeded.
    work_->Join();
    state_ = BurnState::Succeeded;
}

}  // namespace velomar::burn
