#include "audio/pcm/PcmQueue.h"

#include <utility>

namespace velomar::audio::pcm {

PcmQueue::PcmQueue(platform::Event& stop)
    : stop_(stop), stopWakesWaits_(stop.Subscribe([this] { WakeEveryWait(); }))
{
}

void PcmQueue::WakeEveryWait()
{
    // Taking the lock orders this wake after a waiter's check of the event,
    // so a waiter either sees the stop or is already waiting when notified.
    { std::lock_guard lock(mutex_); }
    roomFreed_.notify_all();
    blockAdded_.notify_all();
}

bool PcmQueue::Append(std::unique_ptr<PcmBlock> block)
{
    std::unique_lock lock(mutex_);
    if (!WaitUnlessStopped(lock, roomFreed_, [this] { return blocks_.size() < kCapacity; })) {
        return false;
    }
    blocks_.push_back(std::move(block));
    lock.unlock();
    blockAdded_.notify_one();
    return true;
}

std::unique_ptr<PcmBlock> PcmQueue::Take()
{
    std::unique_lock lock(mutex_);
    if (!WaitUnlessStopped(lock, blockAdded_, [this] { return !blocks_.empty(); })) {
        return nullptr;
    }
    auto block = std::move(blocks_.front());
    blocks_.pop_front();
    lock.unlock();
    roomFreed_.notify_one();
    return block;
}

void PcmQueue::Stop()
{
    stop_.Set();
    std::unique_lock lock(mutex_);
    ClearLocked(lock);
}

std::size_t PcmQueue::Count() const
{
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

void PcmQueue::Clear()
{
    std::unique_lock lock(mutex_);
    ClearLocked(lock);
    roomFreed_.notify_all();
}

template <typename Ready>
bool PcmQueue::WaitUnlessStopped(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                                 Ready ready)
{
    changed.wait(lock, [&] { return stop_.IsSet() || ready(); });
    if (!stop_.IsSet()) {
        return true;
    }
    ClearLocked(lock);
    return false;
}

// Up to 17 MB are freed outside the lock, so the other side never waits on it.
void PcmQueue::ClearLocked(std::unique_lock<std::mutex>& lock)
{
    std::deque<std::unique_ptr<PcmBlock>> freed;
    freed.swap(blocks_);
    lock.unlock();
    freed.clear();
    lock.lock();
}

}  // namespace velomar::audio::pcm
