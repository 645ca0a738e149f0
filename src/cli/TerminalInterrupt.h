#pragma once
// Ctrl-C during long work: the first interrupt asks the work to stop, as the
// dialogs' Cancel does, and the program then ends the usual way; another one
// gives up waiting for what the stop still waits for (an eject).
#include <thread>

#include "platform/Event.h"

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
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

private:
    platform::Event done_;
    std::jthread watcher_;
};

}  // namespace velomar::cli
