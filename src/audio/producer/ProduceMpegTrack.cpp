/*
 * Produces one track of an MPEG file: the decode loop hands each frame to MpegBlockReceiver, which
 * feeds a CdBlockBuilder trimmed to the track's stretch. Once the stretch is full, Receive refuses
 * more and the loop ends as Stopped. Complete tells that end apart from a cancel, and only then,
 * or after a whole decode, is the last block sent.
 */
#include <new>

#include "audio/producer/CdBlockBuilder.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "audio/producer/TrackProduction.h"

namespace velomar::audio {

namespace {

// Feeds the decoded frames into the blocks of the track.
class MpegBlockReceiver final : public MpegPcmReceiver {
public:
    MpegBlockReceiver(BlockSink& sink, const ProducerTrack& track, std::int64_t startOffset)
        : builder_(sink), track_(track), startOffset_(startOffset)
    {
    }

    bool Begin(const MpegSourceFormat& format) override
    {
        if (!builder_.Start(format.sampleRate, format.channels, track_.gain)) {
            return false;
        }
        const TrackFrames frames = FramesOfTrack(track_, startOffset_, format.sampleRate);
        // Every frame before the start is decoded and then dropped in the builder, whose last
        // dropped frame seeds the converter when the rate is converted.
        builder_.Discard(frames.before);
        if (frames.count) {
            builder_.Limit(*frames.count);
        }
        return true;
    }

    // A track that is a stretch of its file ends the decoding where the
    // stretch ends.
    bool Receive(std::span<const std::int16_t> samples) override
    {
        return builder_.Add(samples) && !builder_.Full();
    }

    bool Complete() const { return builder_.Full(); }
    bool Finish() { return builder_.Finish(); }

private:
    CdBlockBuilder builder_;
    const ProducerTrack& track_;
    std::int64_t startOffset_;
};

TrackResult Stopped()
{
    return {TrackOutcome::Stopped, {}, false};
}

}  // namespace

TrackResult ProduceMpegTrack(const ProducerTrack& track, const TrackWork& work)
{
    MpegBlockReceiver receiver(work.sink, track, work.startOffset);
    MpegDecodeEnd end = DecodeMpegFile(track.path, work.watchDog, work.stop, receiver);
    // A std::bad_alloc while sending the last block is reported as out of memory.
    try {
        if (end == MpegDecodeEnd::Ended || (end == MpegDecodeEnd::Stopped && receiver.Complete())) {
            return receiver.Finish() ? TrackResult{} : Stopped();
        }
    } catch (const std::bad_alloc&) {
        end = MpegDecodeEnd::OutOfMemory;
    }
    // A cancel or a stopped sink, which carries no text.
    if (end == MpegDecodeEnd::Stopped) {
        return Stopped();
    }
    return {TrackOutcome::Failed, MpegFailureText(end, track.path), false};
}

}  // namespace velomar::audio
