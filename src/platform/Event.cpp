/*
 * Implements the manual-reset event with two locks. mutex_ guards the flag and its condition
 * variable. listenersMutex_ guards the subscribers and is held while they run. Set drops the flag
 * lock before calling listeners, so a callback may call IsSet.
 */
#include "platform/Event.h"

#include <utility>

namespace velomar::platform {

Event::Event(bool initiallySet) : set_(initiallySet) {}

void Event::Set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    // Listeners run on the thread calling Set, after waiters are woken. A callback must not
    // subscribe or cancel on this same event, because listenersMutex_ is held here.
    changed_.notify_all();
    std::lock_guard listenersLock(listenersMutex_);
    for (const auto& [id, onSet] : listeners_) {
        onSet();
    }
}

void Event::Reset()
{
    // Reset wakes no one: waiters only ever wait for the flag to become true.
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

void Event::Wait() const
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
}

bool Event::WaitFor(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

Event::Subscription Event::Subscribe(std::function<void()> onSet) const
{
    std::lock_guard lock(listenersMutex_);
    // Ids only grow, so the Cancel of an old subscription cannot remove a later listener.
    const auto id = nextListenerId_++;
    listeners_.emplace(id, std::move(onSet));
    return Subscription(this, id);
}

void Event::Unsubscribe(std::uint64_t id) const
{
    std::lock_guard lock(listenersMutex_);
    listeners_.erase(id);
}

Event::Subscription::Subscription(Subscription&& other) noexcept
    : event_(std::exchange(other.event_, nullptr)), id_(other.id_)
{
}

Event::Subscription& Event::Subscription::operator=(Subscription&& other) noexcept
{
    // Moving onto a live subscription cancels its own listener first. Self-assignment is skipped,
    // since Cancel would drop the very listener being kept.
    if (this != &other) {
        Cancel();
        event_ = std::exchange(other.event_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

Event::Subscription::~Subscription()
{
    Cancel();
}

void Event::Subscription::Cancel()
{
    if (event_ != nullptr) {
        event_->Unsubscribe(id_);
        event_ = nullptr;
    }
}

}  // namespace velomar::platform
