#pragma once
// The player's own list of one-second blocks between its producer thread and
// the output: at most 100 blocks wait in it. Once the player's stop event is
// set, the producer's wait for room ends at once.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "audio/pcm/PcmBlock.h"
#include "platform/Event.h"

namespace velomar::player {

class PlayerBlockList {
public:
    static constexpr std::size_t kCapacity = 100;

    // `stop` is the player's stop event and must outlive the list.
    explicit PlayerBlockList(const platform::Event& stop);
    PlayerBlockList(const PlayerBlockList&) = delete;
    PlayerBlockList& operator=(const PlayerBlockList&) = delete;

    // Appends at the tail, first waiting while the list is full. False, with
    // the block dropped, when the stop event is set.
    bool Append(std::unique_ptr<audio::pcm::PcmBlock> block);

    // The head block; null when the list is empty.
    std::unique_ptr<audio::pcm::PcmBlock> TryTake();

    // The head block, waiting up to `timeout` for one; null when none came
    // or the stop event is set.
    std::unique_ptr<audio::pcm::PcmBlock> Take(std::chrono::milliseconds timeout);

    // Removes every block, as Stop does.
    void Clear();
    std::size_t Count() const;

private:
    void WakeEveryWait();

    const platform::Event& stop_;
    mutable std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::condition_variable blockAdded_;
    std::deque<std::unique_ptr<audio::pcm::PcmBlock>> blocks_;
    // Last, so that it is cancelled before the members it wakes are gone.
    platform::Event::Subscription stopWakesWaits_;
};

}  // namespace velomar::player
