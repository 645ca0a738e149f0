#pragma once
// One play: its stop and finished events, its block list and its producer
// thread, and the feed through which the output thread takes the blocks.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/AudioOut.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "player/CdTrack.h"
#include "player/PlayerBlockList.h"
#include "player/PlayerProducer.h"

namespace velomar::player {

// Hands the producer's messages on, marked with the play's generation.
class GenerationTarget final : public platform::MessageTarget {
public:
    GenerationTarget(platform::MessageTarget& window, std::uint64_t generation)
        : window_(window), generation_(generation)
    {
    }
    void Post(platform::Message message) override;
    std::intptr_t Send(platform::Message message) override;

private:
    platform::MessageTarget& window_;
    std::uint64_t generation_;
};

struct PlaySession {
    PlaySession(platform::MessageTarget& window, std::uint64_t generation) : messages(window, generation) {}
    // Stops the producer and waits for it.
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    void StartProducer(const audio::SourceInfo& source, std::int64_t startOffset, std::uint32_t watchDog);
    void StartProducer(CdTrack track, std::int64_t startOffset);

    platform::Event stop;
    platform::Event finished{true};
    PlayerBlockList blocks{stop};
    GenerationTarget messages;
    // What a CD producer reads; kept here so that it outlives the thread.
    CdTrack cdTrack;
    std::thread producer;
};

// The output thread's feed: the session's blocks, ended once the producer
// has finished and the list is empty, or the play is stopped.
std::shared_ptr<platform::AudioFeed> MakeSessionFeed(std::shared_ptr<PlaySession> session);

}  // namespace velomar::player
