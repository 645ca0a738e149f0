#include "audio/producer/ProducerThread.h"

#include <new>
#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/producer/ProducerTexts.h"
#include "audio/producer/TrackProduction.h"
#include "platform/MessageIds.h"

namespace velomar::audio {

namespace {

// The second parameter of WM_LOG_TEXT for a failure.
constexpr std::intptr_t kLogLineError = 1;

// The burn queue as the tracks' sink, counting the audio of each track.
class QueueSink final : public BlockSink {
public:
    explicit QueueSink(pcm::PcmQueue& queue) : queue_(queue) {}
    bool Deliver(std::unique_ptr<pcm::PcmBlock> block, std::uint32_t audioBytes) override
    {
        trackBytes_ += audioBytes;
        return queue_.Append(std::move(block));
    }

    std::int64_t TakeTrackBytes() { return std::exchange(trackBytes_, 0); }

private:
    pcm::PcmQueue& queue_;
    std::int64_t trackBytes_ = 0;
};

// A measured length is rounded up to the next whole second above the audio;
// conversion may end a sector's worth of frames apart from the measure.
constexpr std::int64_t kMeasureSlackBytes =
    disc::kCdBytesPerSecond + static_cast<std::int64_t>(disc::kAudioSectorBytes);

// True when the track delivered less audio than it was measured to hold: the
// file was cut or replaced after it was added. Silence in its place would
// pass for a good burn.
bool ShorterThanMeasured(const ProducerTrack& track, std::int64_t delivered)
{
    return track.measuredCdBytes > 0 && delivered + kMeasureSlackBytes < track.measuredCdBytes;
}

// A WAV file's header failure goes to the log window too, but the burn dialog
// must always hear of a failure: the writer it waits for is stopped.
void ReportFailure(const ProducerJob& job, const TrackResult& result)
{
    if (result.headerError && job.log != nullptr) {
        job.log->Post(platform::Message{platform::WM_LOG_TEXT, 0, kLogLineError, result.error, {}});
    }
    job.dialog.Post(platform::Message{platform::WM_PRODUCER_ERROR, 0, 0, result.error, {}});
}

}  // namespace

std::vector<ProducerTrack> ProducerTracksFor(std::span<const SourceInfo> tracks,
                                             const NormalizeSettings& settings)
{
    std::vector<ProducerTrack> produced;
    produced.reserve(tracks.size());
    for (const SourceInfo& track : tracks) {
        produced.push_back(
            {track.path, TrackScale(track, settings), track.lengthExact ? track.cdBytes : 0, track.range});
    }
    return produced;
}

ProducerResult RunProducer(const ProducerJob& job)
{
    QueueSink sink(job.queue);
    const TrackWork work{job.stop, sink, job.watchDog};
    for (const ProducerTrack& track : job.tracks) {
        TrackResult result = ProduceSourceTrack(track, work);
        if (result.outcome == TrackOutcome::Done && ShorterThanMeasured(track, sink.TakeTrackBytes())) {
            result = {TrackOutcome::Failed, app::LangFormat(app::kTextSourceShortened, {track.path.string()}),
                      false};
        }
        if (result.outcome == TrackOutcome::Failed) {
            ReportFailure(job, result);
            job.stop.Set();
            return ProducerResult::Failed;
        }
        if (result.outcome == TrackOutcome::Stopped) {
            return ProducerResult::Stopped;
        }
    }
    try {
        if (!job.queue.Append(pcm::MakeEndOfJobBlock())) {
            return ProducerResult::Stopped;
        }
    } catch (const std::bad_alloc&) {
        ReportFailure(job, {TrackOutcome::Failed, app::LangString(app::kTextCantAllocMemory), false});
        job.stop.Set();
        return ProducerResult::Failed;
    }
    return ProducerResult::Finished;
}

}  // namespace velomar::audio
