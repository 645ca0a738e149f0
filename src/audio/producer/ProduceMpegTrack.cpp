#include <new>

#include "audio/producer/CdBlockBuilder.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "audio/producer/TrackProduction.h"

namespace velomar::audio {

namespace {

// Feeds the decoded frames into the blocks of the track.
class MpegBlockReceiver final : public MpegPcmReceiver {
public:
    MpegBlockReceiver(BlockSink& sink, std::optional<double> gain, std::int64_t startOffset)
        : builder_(sink), gain_(gain), startOffset_(startOffset)
    {
    }

    bool Begin(const MpegSourceFormat& format) override
    {
        if (!builder_.Start(format.sampleRate, format.channels, gain_)) {
            return false;
        }
        builder_.Discard(SourceFramesBefore(startOffset_, format.sampleRate));
        return true;
    }

    bool Receive(std::span<const std::int16_t> samples) override { return builder_.Add(samples); }

    bool Finish() { return builder_.Finish(); }

private:
    CdBlockBuilder builder_;
    std::optional<double> gain_;
    std::int64_t startOffset_;
};

TrackResult Stopped()
{
    return {TrackOutcome::Stopped, {}, false};
}

}  // namespace

TrackResult ProduceMpegTrack(const ProducerTrack& track, const TrackWork& work)
{
    MpegBlockReceiver receiver(work.sink, track.gain, work.startOffset);
    MpegDecodeEnd end = DecodeMpegFile(track.path, work.watchDog, work.stop, receiver);
    try {
        if (end == MpegDecodeEnd::Ended) {
            return receiver.Finish() ? TrackResult{} : Stopped();
        }
    } catch (const std::bad_alloc&) {
        end = MpegDecodeEnd::OutOfMemory;
    }
    if (end == MpegDecodeEnd::Stopped) {
        return Stopped();
    }
    return {TrackOutcome::Failed, MpegFailureText(end, track.path), false};
}

}  // namespace velomar::audio
