/*
 * Counts SIGINT and SIGTERM in one process-wide atomic that the handler installed by
 * TerminalInterrupt increments; the earlier handlers are put back when the object is destroyed.
 * StopOnInterrupt polls that count from its own thread every 200 ms and runs its action at the
 * first interrupt it sees.
 */
#include "cli/TerminalInterrupt.h"

#include <atomic>
#include <chrono>
#include <csignal>

namespace velomar::cli {
namespace {

std::atomic<int> interrupts = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

extern "C" void NoteInterrupt(int)
{
    ++interrupts;
}

struct sigaction Handler()
{
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    return action;
}

struct sigaction previousInt;
struct sigaction previousTerm;

}  // namespace

TerminalInterrupt::TerminalInterrupt()
{
    // Resetting the shared counter makes Count start at zero for each new object; all objects
    // share this one counter and the saved handlers.
    interrupts = 0;
    const struct sigaction action = Handler();
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

TerminalInterrupt::~TerminalInterrupt()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

int TerminalInterrupt::Count() const
{
    return interrupts;
}

StopOnInterrupt::StopOnInterrupt(const TerminalInterrupt& interrupt, platform::Event& stop)
    : StopOnInterrupt(interrupt, [&stop] { stop.Set(); })
{
}

StopOnInterrupt::StopOnInterrupt(const TerminalInterrupt& interrupt, std::function<void()> onInterrupt)
    : watcher_([this, &interrupt, onInterrupt = std::move(onInterrupt)] {
          constexpr std::chrono::milliseconds kInterruptCheck{200};
          // The loop ends without calling onInterrupt once the destructor sets done_; the jthread,
          // declared after done_, is joined before done_ is destroyed.
          while (!done_.WaitFor(kInterruptCheck)) {
              if (interrupt.Count() > 0) {
                  onInterrupt();
                  return;
              }
          }
      })
{
}

StopOnInterrupt::~StopOnInterrupt()
{
    done_.Set();
}

}  // namespace velomar::cli
