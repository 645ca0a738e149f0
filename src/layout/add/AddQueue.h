#pragma once
// The add queue and its worker. Files the user means to burn (chosen, dropped,
// read from a layout file, extracted from a CD) are queued as requests; one
// worker, running for the life of the queue, takes them in order, probes each
// file and posts its finished track to the main window, so rows appear in the
// order the files were queued. A file that cannot be used becomes one line in
// the log window.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "layout/add/AddQueueProbes.h"
#include "layout/add/AddRequest.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

namespace velomar::layout::add {

// The kind of a log line (WM_LOG_TEXT's second parameter) that reports a
// failure.
inline constexpr std::intptr_t kLogLineError = 1;

// What the main window shows of the worker's state. Called on the worker's
// thread, never while the queue is locked.
class AddQueueListener {
public:
    virtual ~AddQueueListener() = default;
    // The worker took work while idle (true), or ran out of it (false): the
    // main window shows or ends the working-in-background cursor.
    virtual void OnAddingChanged(bool adding) = 0;
    // The queue ran empty after failures were logged: show the log window.
    virtual void OnFailuresLogged() = 0;
};

class AddQueue {
public:
    // `logWindow` may be null: failures are then not shown. The listener may
    // be null too. All of them must outlive the queue.
    AddQueue(platform::MessageTarget& mainWindow, platform::MessageTarget* logWindow, SourceProbes& probes,
             AddQueueListener* listener = nullptr);
    // Stops the worker after the file it is probing and waits for it; the
    // requests still queued are dropped.
    ~AddQueue();
    AddQueue(const AddQueue&) = delete;
    AddQueue& operator=(const AddQueue&) = delete;

    void Append(AddRequest request);
    // Appends the requests in their order, none of another producer between.
    void Append(std::vector<AddRequest> requests);
    // Drops every request not yet taken by the worker; returns how many.
    std::size_t DropPending();

    std::size_t Pending() const;
    // The adding flag: set while the worker has work.
    bool Adding() const { return adding_; }
    // Tracks delivered to the main window since the queue was made.
    int Delivered() const { return delivered_; }

private:
    void Work(std::stop_token stop);
    std::optional<AddRequest> TakeNext(std::stop_token stop);
    void GoIdle(std::unique_lock<std::mutex>& lock);
    void Probe(const AddRequest& request);
    void LogFailure(std::string text);

    platform::MessageTarget& mainWindow_;
    platform::MessageTarget* logWindow_;
    SourceProbes& probes_;
    AddQueueListener* listener_;

    mutable std::mutex mutex_;
    std::condition_variable_any arrived_;
    std::deque<AddRequest> queue_;
    std::atomic<bool> adding_ = false;
    std::atomic<int> delivered_ = 0;
    // Touched by the worker only: a failure was logged since the last idle.
    bool failureLogged_ = false;

    // Last, so the worker is stopped and joined before anything it uses goes.
    std::jthread worker_;
};

}  // namespace velomar::layout::add
