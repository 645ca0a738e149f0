#pragma once
// Ctrl-C during long work: the first interrupt asks the work to stop, as the
// dialogs' Cancel does, and the program then ends the usual way; another one
// gives up waiting for what the stop still waits for (an eject).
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

}  // namespace velomar::cli
