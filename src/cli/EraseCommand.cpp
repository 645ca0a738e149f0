// velomar-cli erase: blanks the rewritable disc in the recorder, quickly or
// fully, as the erase dialog does, with the elapsed time on a progress line.
#include "app/TextIds.h"
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/DriveChoice.h"
#include "cli/Session.h"
#include "cli/TerminalInterrupt.h"
#include "cli/TerminalPresenter.h"
#include "cli/TerminalProgress.h"

#include "app/Texts.h"
#include "burn/session/EraseSession.h"
#include "platform/MessageIds.h"

#include <chrono>
#include <cstdio>

namespace velomar::cli {
namespace {

using namespace std::chrono_literals;

// full stays false, the quick erase, unless --full is given.
struct EraseCommandOptions {
    bool full = false;
};

// Only --full is accepted, any number of times; any other argument gives nullopt, and no argument
// at all gives a quick erase.
std::optional<EraseCommandOptions> ParseEraseOptions(std::span<const std::string_view> args)
{
    EraseCommandOptions options;
    for (const auto arg : args) {
        if (arg != "--full") {
            return std::nullopt;
        }
        options.full = true;
    }
    return options;
}

// The label is the method's text, found by the method's enum value. The percent text is empty when
// the session reports none, and the elapsed time is truncated to whole seconds, so 2999 ms shows
// as 2 s.
ProgressState ProgressOf(const burn::EraseSession& session, std::chrono::milliseconds elapsed)
{
    const auto methods = burn::EraseMethodTexts();
    const std::optional<int> percent = session.PercentErased();
    return {methods[static_cast<std::size_t>(session.Method())], percent ? std::to_string(*percent) + "%" : "",
            std::chrono::duration_cast<std::chrono::seconds>(elapsed), std::nullopt};
}

// Hands the erase job's messages to the session until the erase ends, or
// until Ctrl-C has ended the wait for it.
void FollowErase(burn::EraseSession& session, platform::QueueTarget& window)
{
    TerminalInterrupt interrupt;
    TerminalProgress progress(stderr, TerminalProgress::IsTerminal(stderr));
    std::chrono::milliseconds elapsed{0};
    while (session.State() == burn::EraseState::Erasing) {
        // Once Ctrl-C has been pressed, every pass of the loop asks the session to stop.
        if (interrupt.Count() > 0) {
            session.Stop();
        }
        // The 100 ms wait bounds how long a Ctrl-C goes unnoticed between messages.
        auto received = window.Next(100ms);
        if (!received) {
            // With no message pending and the job no longer running, the loop ends even though the
            // state may still read Erasing, which Erase then reports as left running.
            if (!session.Running()) {
                break;
            }
            continue;
        }
        if (received->message.id == platform::WM_ERASE_PROGRESS) {
            // The elapsed milliseconds come from the progress message's wParam and are kept for
            // the lines shown after later messages.
            elapsed = std::chrono::milliseconds(received->message.wParam);
        }
        session.Handle(received->message);
        // A progress line is drawn only while erasing continues, so no stale line follows the
        // final state.
        if (session.State() == burn::EraseState::Erasing) {
            progress.Show(ProgressOf(session, elapsed));
        }
    }
}

int Erase(const EraseCommandOptions& options, const DriveChoice& choice)
{
    auto session = StartSession();
    const auto opened = OpenDrive(choice, DriveUse::Burn, session.settings);
    if (!opened) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return kExitFailure;
    }
    // Held until the work is done: another burner or a mount cannot send
    // commands in between, and a drive another program holds is refused.
    const drive::transport::HoldOutcome held = opened.transport->HoldSelectedDevice();
    if (!held.Held()) {
        std::fprintf(stderr, "%s\n", held.refusal.c_str());
        return kExitFailure;
    }
    // Questions are put to the user only when standard input is a terminal.
    TerminalPresenter presenter(TerminalPresenter::InputIsTerminal());
    platform::QueueTarget window;
    burn::EraseSession erase(*opened.transport, window, presenter);
    erase.SelectMethod(options.full ? burn::EraseMethod::Full : burn::EraseMethod::Quick);
    // A refused start returns failure without a message of its own here.
    if (!erase.Erase()) {
        return kExitFailure;
    }
    FollowErase(erase, window);
    // Only the Erased state counts as success; any state other than Erasing fails without a
    // message of its own here.
    switch (erase.State()) {
        case burn::EraseState::Erased:
            std::printf("%s\n", app::LangString(app::kTextErased).c_str());
            return kExitSuccess;
        case burn::EraseState::Erasing:
            std::fprintf(stderr, "%s\n", app::LangString(app::kTextEraseLeftRunning).c_str());
            return kExitFailure;
        default:
            return kExitFailure;
    }
}

int RunErase(std::span<const std::string_view> args)
{
    // The drive options are taken out first; what remains may hold only --full.
    const auto driveArguments = TakeDriveArguments(args);
    const auto options = ParseEraseOptions(driveArguments.rest);
    if (!driveArguments.error.empty() || !options) {
        return UsageError(std::string("usage: velomar-cli erase ") + kDriveOptionsUsage + " [--full]");
    }
    return Erase(*options, driveArguments.choice);
}

const CommandRegistration kErase{"erase", "erase the rewritable disc in the recorder, quickly or fully", RunErase};

}  // namespace
}  // namespace velomar::cli
