#pragma once
// Ctrl-C during long work: the first interrupt asks the work to stop, as the
// dialogs' Cancel does, and the program then ends the usual way; another one
// gives up waiting for what the stop still waits for (an eject).
#include <functional>
#include <thread>

#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::cli {

class TerminalInterrupt {
public:
    // Catches SIGINT and SIGTERM while the object lives.
    TerminalInterrupt();
    ~TerminalInterrupt();
    TerminalInterrupt(const TerminalInterrupt&) = delete;
    TerminalInterrupt& operator=(const TerminalInterrupt&) = delete;

    // The interrupts since the object was made.
    int Count() const;
};

// Sets `stop` on the first interrupt, for work that ends at its stop event.
// The interrupts are looked at every few tenths of a second: a signal
// handler may not take the event's lock.
class StopOnInterrupt {
public:
    StopOnInterrupt(const TerminalInterrupt& interrupt, platform::Event& stop);
    // Calls `onInterrupt` once, on the watcher's thread, at the first
    // interrupt.
    StopOnInterrupt(const TerminalInterrupt& interrupt, std::function<void()> onInterrupt);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
    platform::Event done_;
    std::jthread watcher_;
};

// Posted by a StopOnInterrupt to work that waits on a message queue: a
// number beyond the program's own messages.
inline constexpr int kInterruptMessage = platform::kUserMessageBase + 1000;

}  // namespace velomar::cli
