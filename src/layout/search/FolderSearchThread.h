#pragma once
// One run of a folder search or listing on a thread of its own, with its own
// stop signal and finished event. A run hands its rows to the main window
// with Send and waits for each to be taken, so whoever waits on the main
// window's thread for a run to end must keep delivering the window's messages
// meanwhile, or both would wait for ever.
#include <functional>
#include <stop_token>
#include <thread>

#include "platform/Event.h"

namespace velomar::layout::search {

// Delivers what is pending for the main window (the rows a run is sending),
// then returns.
using DispatchPending = std::function<void()>;

class FolderRun {
public:
    using Body = std::function<void(std::stop_token stop)>;

    // Starts the body on a new thread.
    explicit FolderRun(Body body);
    // Asks the run to stop and joins it. A run sending to the destroying
    // thread would wait for ever: end it first with StopAndWait.
    ~FolderRun();
    FolderRun(const FolderRun&) = delete;
    FolderRun& operator=(const FolderRun&) = delete;

    void RequestStop() { thread_.request_stop(); }
    bool Finished() const { return finished_.IsSet(); }
    // Asks the run to stop, and delivers the main window's messages until the
    // run has ended; the thread is joined on return.
    void StopAndWait(const DispatchPending& dispatch);

private:
    platform::Event finished_;
    std::jthread thread_;
};

}  // namespace velomar::layout::search
