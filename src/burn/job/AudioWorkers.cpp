// The burn's audio threads: the level pre-scan and the producer of the audio
// side, run on the job's tracks.
#include <utility>
#include <vector>

#include "audio/normalize/Normalization.h"
#include "audio/normalize/Prescan.h"
#include "audio/producer/ProducerThread.h"
#include "burn/job/BurnJob.h"
#include "audio/SourceInfo.h"
#include "platform/MessageIds.h"

namespace velomar::burn {

namespace {

std::vector<audio::SourceInfo> SourcesOf(const std::vector<BurnTrack>& tracks)
{
    std::vector<audio::SourceInfo> sources;
    sources.reserve(tracks.size());
    for (const BurnTrack& track : tracks) {
        audio::SourceInfo source;
        source.path = track.path;
        source.cdBytes = track.pcmBytes;
        source.peak = track.peak;
        source.scanValue = track.scanValue;
        source.peakKnown = track.peakKnown;
        source.lengthExact = track.lengthExact;
        source.range = track.range;
        sources.push_back(std::move(source));
    }
    return sources;
}

audio::NormalizeSettings NormalizeSettingsOf(const BurnOptions& options)
{
    return audio::NormalizeSettings{options.normalize, options.normalizeRatio, options.minRatio,
                                    options.maxRatio, options.normalizeAdvance};
}

// Holds the pre-scan's done message back until its results are in the job,
// so that a session reading the tracks on that message finds them there.
class HoldPrescanDone final : public platform::MessageTarget {
public:
    explicit HoldPrescanDone(platform::MessageTarget& next) : next_(next) {}

    void Post(platform::Message message) override
    {
        if (message.id != platform::WM_PRESCAN_DONE) {
            next_.Post(std::move(message));
        }
    }
    std::intptr_t Send(platform::Message message) override
    {
        return message.id == platform::WM_PRESCAN_DONE ? 0 : next_.Send(std::move(message));
    }

private:
    platform::MessageTarget& next_;
};

int Prescan(BurnJob& job, platform::MessageTarget& messages)
{
    std::vector<audio::SourceInfo> tracks = SourcesOf(job.Tracks());
    HoldPrescanDone relay(messages);
    const audio::PrescanJob prescan{tracks,
                                    NormalizeSettingsOf(job.Options()),
                                    audio::PrescanTotalBytes(tracks),
                                    job.Options().mp3DecoderWatchDog,
                                    job.StopEvent(),
                                    relay};
    if (audio::PrescanLevels(prescan) != audio::PrescanResult::Done) {
        return -1;
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        BurnTrack& track = job.Tracks()[i];
        track.peak = tracks[i].peak;
        track.scanValue = tracks[i].scanValue;
        track.peakKnown = tracks[i].peakKnown;
    }
    platform::Message done;
    done.id = platform::WM_PRESCAN_DONE;
    messages.Post(std::move(done));
    return 0;
}

int Produce(BurnJob& job, platform::MessageTarget& messages)
{
    const std::vector<audio::SourceInfo> tracks = SourcesOf(job.Tracks());
    // The log target is always given: the job passes the lines on to the log
    // window when one is open, and keeps the last error line for the writer.
    const audio::ProducerJob producer{audio::ProducerTracksFor(tracks, NormalizeSettingsOf(job.Options())),
                                      job.Queue(),
                                      job.StopEvent(),
                                      messages,
                                      &messages,
                                      job.Options().mp3DecoderWatchDog};
    return audio::RunProducer(producer) == audio::ProducerResult::Finished ? 0 : -1;
}

}  // namespace

AudioWorkers DefaultAudioWorkers()
{
    return AudioWorkers{Prescan, Produce};
}

}  // namespace velomar::burn
