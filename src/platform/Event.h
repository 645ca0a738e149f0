#pragma once
// A manual-reset event: once set it stays set, releasing every waiter, until
// it is reset. Stop, cancel, finished and device-idle signals are all of this
// kind.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velomar::platform {

class Event {
public:
    explicit Event(bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    void Wait() const;
    // True when the event was set within the time-out.
    bool WaitFor(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_;
};

}  // namespace velomar::platform
