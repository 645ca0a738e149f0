/*
 * Runs one player producer. A sink appends each decoded block to the player's block list, and
 * ProduceSourceTrack decodes the job's file, or its range, from the start offset. Each outcome
 * maps to a result; a failure is first posted to the window, and then the stop event is set.
 */
#include "player/PlayerProducer.h"

#include "audio/producer/TrackProduction.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::player {

namespace {

class BlockListSink final : public audio::BlockSink {
public:
    explicit BlockListSink(PlayerBlockList& blocks) : blocks_(blocks) {}
    // The second argument is unused, and Append's false after a stop is passed back as Deliver's
    // result.
    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t) override
    {
        return blocks_.Append(std::move(block));
    }

private:
    PlayerBlockList& blocks_;
};

}  // namespace

PlayerProducerResult RunPlayerProducer(const PlayerProducerJob& job)
{
    // Declared first so that finished is set on every return path, after any post and stop.
    const platform::SetOnExit finished(job.finished);
    BlockListSink sink(job.blocks);
    const audio::TrackWork work{job.stop, sink, job.watchDog, job.startOffset};
    const audio::TrackResult result = audio::ProduceSourceTrack(audio::ProducerTrack{job.path, std::nullopt, 0, job.range}, work);
    switch (result.outcome) {
        case audio::TrackOutcome::Done:
            return PlayerProducerResult::Finished;
        case audio::TrackOutcome::Stopped:
            return PlayerProducerResult::Stopped;
        case audio::TrackOutcome::Failed:
            break;
    }
    job.window.Post(platform::Message{platform::WM_PRODUCER_ERROR, 0, 0, result.error, {}});
    // Setting stop after the post also ends the output's wait for blocks.
    job.stop.Set();
    return PlayerProducerResult::Failed;
}

}  // namespace velomar::player
