/*
 * Blanks a disc on one worker thread and reports to a window through messages that wait for the
 * window's answer. Start checks readiness on the caller's thread. It then launches a thread whose
 * Run calls SendBlank, WaitUntilReady and ConfirmBlank in that order; each step returns false
 * after recording why it stopped, so the first failure ends the run. The worker and the callers
 * share outcome_ and failureText_ under mutex_, stop_ lets Stop cut the polling short, and idle_
 * stays cleared for the life of each thread.
 */
#include "burn/erase/EraseJob.h"

#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/mmc/DriveAbilities.h"
#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/mmc/UnitReady.h"
#include "platform/MessageIds.h"

namespace velomar::burn {

namespace {

// first goes into wParam and second into lParam; the text is moved into the message, not copied.
std::intptr_t SendToWindow(platform::MessageTarget& window, int id, std::intptr_t first = 0,
                           std::string text = {}, std::intptr_t second = 0)
{
    platform::Message message;
    message.id = id;
    message.wParam = first;
    message.lParam = second;
    message.text = std::move(text);
    return window.Send(std::move(message));
}

// What the recorder said instead of becoming ready, in its words.
std::string DriveProblemText(const drive::mmc::ReadyOutcome& outcome)
{
    // Empty words from the recorder fall back to the generic blank-failed text rather than a
    // drive-problem line with nothing in it.
    const std::string words = drive::mmc::FailureWords(outcome);
    return words.empty() ? app::LangString(app::kTextBlankFailed) : app::LangFormat(app::kTextDriveProblem, {words});
}

drive::mmc::BlankType BlankTypeOf(EraseMethod method)
{
    // Every method other than Full, that is Quick, maps to the minimal blank.
    return method == EraseMethod::Full ? drive::mmc::BlankType::Full : drive::mmc::BlankType::Minimal;
}

}  // namespace

EraseJob::EraseJob(drive::transport::CommandChannel& recorder, EraseMethod method, platform::MessageTarget& window,
                   EraseLimits limits)
    : recorder_(recorder), method_(method), window_(window), limits_(limits)
{
}

EraseJob::~EraseJob()
{
    // Stop comes first so a thread still polling ends at its next check instead of keeping the
    // destructor waiting until the drive is ready or the time limit passes.
    Stop();
    Join();
}

EraseStart EraseJob::Start()
{
    // idle_ is cleared only while a thread runs, so a second Start during a blank returns before
    // sending any command.
    if (!idle_.IsSet()) {
        return EraseStart::Running;
    }
    const drive::mmc::ReadyOutcome ready = drive::mmc::TestReady(recorder_);
    if (ready.end == drive::mmc::ReadyEnd::Failed) {
        // Only the text is stored: outcome_ keeps its value and no message is sent, since the
        // return value is the caller's report.
        std::lock_guard lock(mutex_);
        failureText_ = DriveProblemText(ready);
        return EraseStart::Refused;
    }
    // Every end other than Ready and Failed, such as NoMedium, is reported as no disc.
    if (ready.end != drive::mmc::ReadyEnd::Ready) {
        return EraseStart::NoDisc;
    }
    // The previous thread set idle_ as its last step, so this join returns quickly and leaves
    // thread_ free for the new thread.
    Join();
    // stop_ is reset so an earlier Stop does not end the new wait at once; idle_ is cleared before
    // the thread exists so Idle reads as busy from here on.
    stop_.Reset();
    idle_.Reset();
    SetOutcome(EraseOutcome::Running);
    thread_ = std::jthread([this] {
        Run();
        // Reached on every path out of Run, whether it erased, failed or was stopped.
        idle_.Set();
    });
    return EraseStart::Started;
}

void EraseJob::Stop()
{
    // Only sets the event and returns at once; the thread ends when the polling next checks it.
    stop_.Set();
}

void EraseJob::Join()
{
    // Not joinable before the first Start or after a join, so calling Join twice, or from the
    // destructor without any Start, does nothing.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void EraseJob::Run()
{
    if (!SendBlank()) {
        return;
    }
    // The elapsed time sent to the window is measured from the moment BLANK was accepted.
    if (!WaitUntilReady(std::chrono::steady_clock::now())) {
        return;
    }
    if (!ConfirmBlank()) {
        return;
    }
    SetOutcome(EraseOutcome::Erased);
    SendToWindow(window_, platform::WM_ERASE_DONE);
}

bool EraseJob::SendBlank()
{
    // A simulated burn leaves the test-write bit set, and a drive blanks
    // only in simulation then.
    drive::mmc::ClearTestWrite(recorder_);
    const drive::transport::ScsiResult result = drive::mmc::Blank(recorder_, BlankTypeOf(method_));
    if (result.Good()) {
        return true;
    }
    // A CHECK CONDITION carries sense data, so the text names its key, code and qualifier; any
    // other bad status gets the generic text.
    if (result.status == drive::transport::ScsiStatus::CheckCondition) {
        const drive::transport::SenseData& sense = result.sense;
        Fail(app::LangFormat(app::kTextBlankRefused, {std::int64_t{sense.Key()}, std::int64_t{sense.Code()},
                                                      std::int64_t{sense.Qualifier()}}));
    } else {
        Fail(app::LangString(app::kTextBlankFailed));
    }
    return false;
}

// Once a second the window hears the elapsed time and the drive's progress
// when it tells one, until the recorder is ready again, the time limit
// passes or the job is stopped.
bool EraseJob::WaitUntilReady(std::chrono::steady_clock::time_point start)
{
    const auto report = [&](std::optional<std::uint16_t> progress) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // The drive's progress is a fraction of 0x10000, computed in intptr_t: 32768 gives
        // 32768*100/65536 = 50 percent, and 65535 gives 99.
        const std::intptr_t percent = progress ? std::intptr_t{*progress} * 100 / 0x10000 : kNoProgress;
        SendToWindow(window_, platform::WM_ERASE_PROGRESS, static_cast<std::intptr_t>(elapsed.count()), {}, percent);
    };
    // One report with no progress goes out before polling, so the window hears at once that the
    // wait has begun.
    report(std::nullopt);
    const drive::mmc::ReadyOutcome outcome = drive::mmc::WaitUntilReady(
        recorder_, stop_, drive::mmc::ReadyPolling{limits_.pollInterval, limits_.timeLimit, report});
    switch (outcome.end) {
        case drive::mmc::ReadyEnd::Ready:
            return true;
        case drive::mmc::ReadyEnd::NoMedium:
            Fail(app::LangString(app::kTextMediumGone));
            return false;
        case drive::mmc::ReadyEnd::Failed:
            Fail(DriveProblemText(outcome));
            return false;
        case drive::mmc::ReadyEnd::TimedOut: {
            // The limit is stated in whole minutes, truncated: the default of 40 minutes gives 40,
            // and a 90-second limit gives 1.
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(limits_.timeLimit);
            Fail(app::LangFormat(app::kTextEraseTimeLimit, {std::int64_t{minutes.count()}}));
            return false;
        }
        // A stop is not a failure: no message is sent, and only the outcome becomes Stopped.
        case drive::mmc::ReadyEnd::Stopped:
            break;
    }
    SetOutcome(EraseOutcome::Stopped);
    return false;
}

// A recorder that becomes ready has not necessarily erased anything: the
// disc must read blank before the window is told it is done.
bool EraseJob::ConfirmBlank()
{
    const std::optional<drive::mmc::DiscState> state = drive::mmc::ReadDiscState(recorder_);
    // An unreadable disc state is reported apart from a disc that reads but is not blank.
    if (!state) {
        Fail(app::LangString(app::kTextDiscInformationError));
        return false;
    }
    if (!state->blank) {
        Fail(app::LangString(app::kTextNotBlankAfterErase));
        return false;
    }
    return true;
}

void EraseJob::Fail(std::string text)
{
    {
        // The state is stored before the message goes out, so a window calling Outcome or
        // FailureText while handling WM_ERASE_FAILED sees this failure. The lock is released first
        // because Send waits for the window, which may call those getters.
        std::lock_guard lock(mutex_);
        outcome_ = EraseOutcome::Failed;
        failureText_ = text;
    }
    SendToWindow(window_, platform::WM_ERASE_FAILED, 0, std::move(text));
}

void EraseJob::SetOutcome(EraseOutcome outcome)
{
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

EraseOutcome EraseJob::Outcome() const
{
    // The worker writes outcome_ while other threads read it, so every access goes through mutex_.
    std::lock_guard lock(mutex_);
    return outcome_;
}

std::string EraseJob::FailureText() const
{
    std::lock_guard lock(mutex_);
    // Returned by value, so the caller's copy stays valid after the lock is released.
    return failureText_;
}

}  // namespace velomar::burn
