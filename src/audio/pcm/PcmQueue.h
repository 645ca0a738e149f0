#pragma once
// The queue of one-second blocks between a burn's producer, which decodes
// ahead, and its writer: at most 100 blocks (about 17 MB) wait in it. Built
// for one producer and one consumer. Once the job's stop event is set the
// queue is emptied and neither side waits any longer.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "audio/pcm/PcmBlock.h"
#include "platform/Event.h"

namespace velomar::audio::pcm {

class PcmQueue {
public:
    static constexpr std::size_t kCapacity = 100;

    // `stop` is the job's stop event and must outlive the queue.
    explicit PcmQueue(platform::Event& stop);
    PcmQueue(const PcmQueue&) = delete;
    PcmQueue& operator=(const PcmQueue&) = delete;

    // Appends at the tail, first waiting while the queue is full. False, with
    // the block freed, when the job stops.
    bool Append(std::unique_ptr<PcmBlock> block);

    // Removes the head block, first waiting while the queue is empty; null when
    // the job stops.
    std::unique_ptr<PcmBlock> Take();

    // Sets the job's stop event, empties the queue and wakes every wait.
    void Stop();

    std::size_t Count() const;
    void Clear();

private:
    // Waits until `ready` holds or the job stops; true when `ready` holds.
    template <typename Ready>
    bool WaitUnlessStopped(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Ready ready);
    void ClearLocked(std::unique_lock<std::mutex>& lock);

    void WakeEveryWait();

    platform::Event& stop_;
    mutable std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::condition_variable blockAdded_;
    std::deque<std::unique_ptr<PcmBlock>> blocks_;
    // Last, so that it is cancelled before the members it wakes are gone.
    platform::Event::Subscription stopWakesWaits_;
};

}  // namespace velomar::audio::pcm
