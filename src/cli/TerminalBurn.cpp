
/*
 * Follows a burn that has already begun until it ends, then prints its outcome. RunBurnOnTerminal
 * first loops in FollowUntilEnded, handing each worker message to the session, printing new
 * information lines and redrawing the progress line. It then drains late messages, waits for the
 * eject and prints the success texts, the cancel line or the error lines. InformationLines reads
 * the same BurnLog the session writes and keeps its own count of lines already seen. Interrupts
 * cancel the session while it runs; during the eject wait, further ones set programStop.
 */
#include "cli/Commands.h"
#include "cli/TerminalBurn.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"

#include <chrono>
#include <cstdio>
#include <set>

namespace velomar::cli {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFailedHeading = "An error occurred during processing.";
constexpr const char* kCancelledText = "The progress was canceled!";

// The stage shown is the label of the stage marked Current; if several are marked, the last one
// wins, and if none is, state.stage keeps its default.
ProgressState ProgressOf(const burn::BurnSession& session)
{
    const auto& view = session.View();
    ProgressState state;
    for (std::size_t stage = 0; stage < burn::kStageCount; ++stage) {
        if (view.marks[stage] == burn::StageMark::Current) {
            state.stage = view.stageLabels[stage];
        }
    }
    state.percent = view.progressText;
    state.elapsed = std::chrono::duration_cast<std::chrono::seconds>(session.Elapsed());
    state.bufferFill = view.bufferFill;
    return state;
}

// The log window's information lines as they come, such as what the
// recorder driver worked around; error lines are printed with the failure.
class InformationLines {
public:
    explicit InformationLines(const burn::BurnLog& log) : log_(log) {}

    void PrintNew(TerminalProgress* progress)
    {
        const auto& lines = log_.Lines();
        // printed_ moves past every line, error lines included, so across calls each line is
        // looked at exactly once.
        for (; printed_ < lines.size(); ++printed_) {
            if (lines[printed_].kind != burn::LogKind::Info) {
                continue;
            }
            if (progress != nullptr) {
                progress->Finish();
            }
            std::fprintf(stderr, "%s\n", Printable(lines[printed_].message).c_str());
        }
    }

private:
    const burn::BurnLog& log_;
    std::size_t printed_ = 0;
};

void FollowUntilEnded(const TerminalBurnParts& parts, const TerminalInterrupt& interrupt,
                      InformationLines& information)
{
    TerminalProgress progress(stderr, TerminalProgress::IsTerminal(stderr));
    while (!parts.session.Ended()) {
        // Once any interrupt has been counted, every pass calls Cancel again until the session
        // reports that it has ended.
        if (interrupt.Count() > 0) {
            parts.session.Cancel();
            continue;
        }
        // Waits at most 100 ms, so interrupts and the progress line are looked at about ten times
        // a second even when no message arrives.
        if (auto received = parts.window.Next(100ms)) {
            parts.session.Handle(std::move(received->message));
            information.PrintNew(&progress);
        }
        // After the session ends, the progress line is not drawn again.
        if (!parts.session.Ended()) {
            progress.Show(ProgressOf(parts.session));
        }
    }
}

// The workers are joined once the session has ended: what they said last,
// such as the drive's sense lines, is still in the queue.
void TakeLateMessages(const TerminalBurnParts& parts, InformationLines& information)
{
    while (auto received = parts.window.TryNext()) {
        parts.session.Handle(std::move(received->message));
    }
    information.PrintNew(nullptr);
}

// The eject after a failure or cancel; the Ctrl-C after the one that
// cancelled gives up on it.
void WaitForEject(const TerminalBurnParts& parts, const TerminalInterrupt& interrupt, int interruptsSoFar)
{
    // Polls the eject every 100 ms; an interrupt beyond those counted when the session ended sets
    // programStop. For example, one Ctrl-C cancelled the burn, so interruptsSoFar is 1 and the
    // next Ctrl-C sets it.
    while (!parts.eject.WaitIdle(100ms)) {
        if (interrupt.Count() > interruptsSoFar) {
            parts.programStop.Set();
        }
    }
}

void PrintFailure(const TerminalBurnParts& parts)
{
    // Each distinct non-empty error message is printed once, in first-seen order, even if the log
    // repeats it; the generic heading is added only when the session's view has no error text.
    std::set<std::string> printed;
    for (const auto& line : parts.log.Lines()) {
        if (line.kind == burn::LogKind::Error && !line.message.empty() && printed.insert(line.message).second) {
            std::fprintf(stderr, "%s\n", Printable(line.message).c_str());
        }
    }
    if (parts.session.View().errorText.empty()) {
        std::fprintf(stderr, "%s\n", kFailedHeading);
    }
}

}  // namespace

int RunBurnOnTerminal(const TerminalBurnParts& parts)
{
    TerminalInterrupt interrupt;
    InformationLines information(parts.log);
    FollowUntilEnded(parts, interrupt, information);
    // Counted before the late messages and the eject wait, so only interrupts from here on give up
    // on the eject.
    const int interruptsSoFar = interrupt.Count();
    TakeLateMessages(parts, information);
    WaitForEject(parts, interrupt, interruptsSoFar);
    switch (parts.session.State()) {
        case burn::BurnState::Succeeded:
            std::printf("%s\n%s\n", parts.session.View().successText.c_str(),
                        parts.session.View().totalsText.c_str());
            if (!parts.session.View().verifiedText.empty()) {
                std::printf("%s\n", parts.session.View().verifiedText.c_str());
            }
            return kExitSuccess;
        case burn::BurnState::Cancelled:
            std::fprintf(stderr, "%s\n", kCancelledText);
            return kExitFailure;
        // Every state other than Succeeded and Cancelled is reported as a failure.
        default:
            PrintFailure(parts);
            return kExitFailure;
    }
}

}  // namespace velomar::cli
