#include "player/PlayerProducer.h"

#include <vector>

#include "audio/normalize/Prescan.h"
#include "audio/producer/TrackProduction.h"
#include "platform/MessageIds.h"
#include "platform/SetOnExit.h"

namespace velomar::player {

namespace {

class BlockListSink final : public audio::BlockSink {
public:
    explicit BlockListSink(PlayerBlockList& blocks) : blocks_(blocks) {}
    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t) override
    {
        return blocks_.Append(std::move(block));
    }

private:
    PlayerBlockList& blocks_;
};

struct PlayGain {
    std::optional<double> gain;
    std::optional<std::string> error;  // the measure failed
};

// The gain a burn would give the track. A level the burn would measure first
// is measured here, on this thread; an album's level is the one the last
// burn's pre-scan found, or else the track's own, as one track of it is all
// that plays.
PlayGain GainForPlaying(const PlayerProducerJob& job)
{
    if (!job.levelling || !job.levelling->enabled) {
        return {};
    }
    audio::NormalizeSettings levelling = *job.levelling;
    if (levelling.mode == audio::NormalizeMode::AlbumLoudness && !job.levels.albumLoudness.known) {
        levelling.mode = audio::NormalizeMode::TrackLoudness;
    }
    std::vector<audio::SourceInfo> track{job.levels};
    track[0].path = job.path;
    track[0].range = job.range;
    if (levelling.mode != audio::NormalizeMode::AlbumLoudness) {
        platform::QueueTarget progress;
        const audio::PrescanJob measure{track, levelling, 0, job.watchDog, job.stop, progress};
        if (audio::PrescanLevels(measure) != audio::PrescanResult::Done) {
            while (auto received = progress.TryNext()) {
                if (received->message.id == platform::WM_PRODUCER_ERROR) {
                    return {std::nullopt, received->message.text};
                }
            }
            return {};
        }
    }
    return {audio::TrackScale(track[0], levelling), std::nullopt};
}

PlayerProducerResult Failed(const PlayerProducerJob& job, std::string error)
{
    job.window.Post(platform::Message{platform::WM_PRODUCER_ERROR, 0, 0, std::move(error), {}});
    job.stop.Set();
    return PlayerProducerResult::Failed;
}

}  // namespace

PlayerProducerResult RunPlayerProducer(const PlayerProducerJob& job)
{
    const platform::SetOnExit finished(job.finished);
    const PlayGain level = GainForPlaying(job);
    if (level.error) {
        return Failed(job, *level.error);
    }
    if (job.stop.IsSet()) {
        return PlayerProducerResult::Stopped;
    }
    BlockListSink sink(job.blocks);
    const audio::TrackWork work{job.stop, sink, job.watchDog, job.startOffset};
    const audio::TrackResult result =
        audio::ProduceSourceTrack(audio::ProducerTrack{job.path, level.gain, 0, job.range}, work);
    switch (result.outcome) {
        case audio::TrackOutcome::Done:
            return PlayerProducerResult::Finished;
        case audio::TrackOutcome::Stopped:
            return PlayerProducerResult::Stopped;
        case audio::TrackOutcome::Failed:
            break;
    }
    return Failed(job, result.error);
}

}  // namespace velomar::player
