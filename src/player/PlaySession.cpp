/*
 * PlaySession owns one play's events, block list and producer thread. GenerationTarget stamps each
 * producer message with the play's generation, and SessionFeed lets the output thread take blocks.
 * The feed holds the session by shared_ptr, so the session and its thread stay alive while output
 * still reads.
 */
#include "player/PlaySession.h"

#include <algorithm>
#include <utility>

#include "player/CdTrackProducer.h"

namespace velomar::player {

void GenerationTarget::Post(platform::Message message)
{
    // lParam is always replaced by the generation, so anything the producer put there is lost.
    message.lParam = static_cast<std::intptr_t>(generation_);
    window_.Post(std::move(message));
}

std::intptr_t GenerationTarget::Send(platform::Message message)
{
    message.lParam = static_cast<std::intptr_t>(generation_);
    return window_.Send(std::move(message));
}

PlaySession::~PlaySession()
{
    // Stop is set first, so a producer waiting in Append for room returns and join can finish.
    stop.Set();
    if (producer.joinable()) {
        producer.join();
    }
}

void PlaySession::StartProducer(const audio::SourceInfo& source, std::int64_t startOffset, std::uint32_t watchDog)
{
    // finished starts set, so a session without a producer reads as finished; it is reset before
    // the thread starts. Assigning to a joinable producer terminates, so start once.
    finished.Reset();
    // The session outlives the thread: its destructor joins it.
    producer = std::thread([this, path = source.path, range = source.range, startOffset, watchDog] {
        RunPlayerProducer({path, startOffset, blocks, stop, finished, messages, watchDog, range});
    });
}

void PlaySession::StartProducer(CdTrack track, std::int64_t startOffset)
{
    finished.Reset();
    // Kept as a member because the job holds the track by reference.
    cdTrack = std::move(track);
    producer = std::thread(
        [this, startOffset] { RunCdTrackProducer({cdTrack, startOffset, blocks, stop, finished, messages}); });
}

namespace {

class SessionFeed final : public platform::AudioFeed {
public:
    explicit SessionFeed(std::shared_ptr<PlaySession> session) : session_(std::move(session)) {}

    Result Next(std::span<std::int16_t, platform::kBufferSamples> buffer, std::chrono::milliseconds wait) override
    {
        auto block = session_->blocks.Take(wait);
        // The producer sets its finished event after its last block, so a
        // list found empty once it is set stays empty.
        if (!block && session_->finished.IsSet() && !session_->stop.IsSet()) {
            // Catches a block appended between Take's timeout and the finished check.
            block = session_->blocks.TryTake();
            if (!block) {
                return {State::Ended, false};
            }
        }
        if (!block) {
            return {session_->stop.IsSet() ? State::Ended : State::NotYet, false};
        }
        // Zeroing pads a short last block with silence; dataLength is in bytes, halved to 16-bit
        // samples.
        std::fill(buffer.begin(), buffer.end(), std::int16_t{0});
        const std::size_t samples = std::min<std::size_t>(block->dataLength / 2, buffer.size());
        std::copy_n(block->samples.begin(), samples, buffer.begin());
        return {State::Filled, block->type == audio::pcm::PcmBlockType::LastOfTrack};
    }

private:
    std::shared_ptr<PlaySession> session_;
};

}  // namespace

std::shared_ptr<platform::AudioFeed> MakeSessionFeed(std::shared_ptr<PlaySession> session)
{
    return std::make_shared<SessionFeed>(std::move(session));
}

}  // namespace velomar::player
