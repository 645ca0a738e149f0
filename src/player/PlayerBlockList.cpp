/*
 * A bounded queue of PCM blocks between producer and output thread. Append waits while kCapacity
 * blocks are queued, and Take waits up to its timeout. The stop event wakes both, so neither waits
 * past a stop.
 */
#include "player/PlayerBlockList.h"

#include <utility>

namespace velomar::player {

PlayerBlockList::PlayerBlockList(const platform::Event& stop)
    : stop_(stop), stopWakesWaits_(stop.Subscribe([this] { WakeEveryWait(); }))
{
}

void PlayerBlockList::WakeEveryWait()
{
    // Taking the lock orders this wake after a waiter's look at the event.
    {
        std::lock_guard lock(mutex_);
    }
    roomFreed_.notify_all();
    blockAdded_.notify_all();
}

bool PlayerBlockList::Append(std::unique_ptr<audio::pcm::PcmBlock> block)
{
    std::unique_lock lock(mutex_);
    roomFreed_.wait(lock, [this] { return stop_.IsSet() || blocks_.size() < kCapacity; });
    if (stop_.IsSet()) {
        // On stop the block is dropped with its unique_ptr.
        return false;
    }
    blocks_.push_back(std::move(block));
    lock.unlock();
    blockAdded_.notify_one();
    return true;
}

std::unique_ptr<audio::pcm::PcmBlock> PlayerBlockList::TryTake()
{
    return Take(std::chrono::milliseconds(0));
}

std::unique_ptr<audio::pcm::PcmBlock> PlayerBlockList::Take(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    blockAdded_.wait_for(lock, timeout, [this] { return stop_.IsSet() || !blocks_.empty(); });
    // After stop nothing is handed out, even with blocks still queued.
    if (stop_.IsSet() || blocks_.empty()) {
        return nullptr;
    }
    auto block = std::move(blocks_.front());
    blocks_.pop_front();
    lock.unlock();
    roomFreed_.notify_one();
    return block;
}

void PlayerBlockList::Clear()
{
    std::deque<std::unique_ptr<audio::pcm::PcmBlock>> freed;
    {
        std::lock_guard lock(mutex_);
        // The blocks are swapped out under the lock and freed after it, so their destructors run
        // without mutex_ held.
        freed.swap(blocks_);
    }
    roomFreed_.notify_all();
}

std::size_t PlayerBlockList::Count() const
{
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

}  // namespace velomar::player
