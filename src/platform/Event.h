#pragma once
// A manual-reset event: once set it stays set, releasing every waiter, until
// it is reset. Stop, cancel, finished and device-idle signals are all of this
// kind.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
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

    // Calls `onSet` every time the event is set, until the subscription is
    // destroyed; destroying it waits for a call in progress. This lets a wait
    // on some other condition (room in a queue) wake at once on a stop: the
    // callback takes that wait's mutex briefly and notifies its condition
    // variable. Set must not be called while holding a lock a callback takes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

    private:
        friend class Event;
        Subscription(const Event* event, std::uint64_t id) : event_(event), id_(id) {}
        void Cancel();
        const Event* event_ = nullptr;
        std::uint64_t id_ = 0;
    };
    [[nodiscard]] Subscription Subscribe(std::function<void()> onSet) const;

private:
    void Unsubscribe(std::uint64_t id) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_;

    // Guards the listeners and is held while they are called, so that an
    // unsubscribe never returns while its callback still runs.
    mutable std::mutex listenersMutex_;
    mutable std::map<std::uint64_t, std::function<void()>> listeners_;
    mutable std::uint64_t nextListenerId_ = 1;
};

}  // namespace velomar::platform
