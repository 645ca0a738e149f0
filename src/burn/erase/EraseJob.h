#pragma once
// Blanking a rewritable disc on a worker thread: BLANK with the immediate
// bit, then the elapsed time once a second until the recorder is ready
// again, then a check that the disc really is blank.
//
// Lifecycle, as the erase session drives it:
//   1. Make the job with the recorder's channel, the chosen method and the
//      window that receives its messages.
//   2. Start: TestReady first. Not ready gives NoDisc (the session shows
//      message 331) and nothing is sent; a recorder that answers with any
//      other sense gives Refused, with its words in FailureText; otherwise
//      the thread starts.
//   3. The thread sends (and waits for the answer to) WM_ERASE_PROGRESS with
//      the elapsed milliseconds once a second (wParam) and the percent the
//      recorder reports erased (lParam; kNoProgress when it tells none, as
//      in the sense-key-specific bytes of its NOT READY answer), then
//      WM_ERASE_DONE when the
//      disc reads blank, or WM_ERASE_FAILED with the reason in the program's
//      words: a BLANK the recorder refused (a CD-R, a protected disc), a
//      recorder still busy after the time limit, a disc that is not blank
//      afterwards.
//   4. Stop ends the wait early (the program is closing); the thread then
//      sends nothing more. The destructor stops and joins: a window that
//      owns the job answers (or closes its target) before freeing it, since
//      the thread may be waiting for an answer.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {
namespace transport {
class CommandChannel;
}
}

namespace velomar::burn {

// The erase-method list of the dialog, in its order.
enum class EraseMethod : int {
    Quick = 0,  // 327: minimal blank
    Full = 1,   // 329: blank the whole disc
};

struct EraseLimits {
    // A full blank takes 10 to 20 minutes at 1x; a recorder still busy after
    // this is taken to be stuck.
    std::chrono::milliseconds timeLimit = std::chrono::minutes(40);
    std::chrono::milliseconds pollInterval = std::chrono::seconds(1);
};

enum class EraseStart {
    Started,
    NoDisc,   // TEST UNIT READY answered not ready: message 331
    Refused,  // TEST UNIT READY answered with another sense: FailureText
    Running,  // a thread of this job already runs
};

// WM_ERASE_PROGRESS's lParam when the recorder tells no progress.
inline constexpr std::intptr_t kNoProgress = -1;

enum class EraseOutcome { NotStarted, Running, Erased, Failed, Stopped };

class EraseJob {
public:
    EraseJob(drive::transport::CommandChannel& recorder, EraseMethod method, platform::MessageTarget& window,
             EraseLimits limits = {});
    ~EraseJob();
    EraseJob(const EraseJob&) = delete;
    EraseJob& operator=(const EraseJob&) = delete;

    EraseStart Start();
    // Ends the wait (program exit); the recorder goes on blanking by itself.
    void Stop();
    void Join();
    // Set once the thread has ended (and before it starts).
    const platform::Event& Idle() const { return idle_; }

    EraseOutcome Outcome() const;
    // The failure as sent with WM_ERASE_FAILED; empty otherwise.
    std::string FailureText() const;

private:
    void Run();
    bool SendBlank();
    bool WaitUntilReady(std::chrono::steady_clock::time_point start);
    bool ConfirmBlank();
    void Fail(std::string text);
    void SetOutcome(EraseOutcome outcome);

    drive::transport::CommandChannel& recorder_;
    EraseMethod method_;
    platform::MessageTarget& window_;
    EraseLimits limits_;
    platform::Event stop_;
    platform::Event idle_{true};

    mutable std::mutex mutex_;  // the two fields below
    EraseOutcome outcome_ = EraseOutcome::NotStarted;
    std::string failureText_;

    std::jthread thread_;  // last: joined before the members it uses are gone
};

}  // namespace velomar::burn
