/*
 * Turns a start offset in CD bytes into source frames at the file's own rate, and places a track's
 * frames in its file from its range and that offset.
 */
#include "audio/pcm/SampleRateConverter.h"
#include "audio/producer/TrackProduction.h"

namespace velomar::audio {

std::uint64_t SourceFramesBefore(std::int64_t startOffset, std::uint32_t sourceRate)
{
    constexpr std::int64_t kCdBytesPerFrame = 4;
    if (startOffset <= 0) {
        return 0;
    }
    // The bytes go to whole CD frames first, 4 to a frame. At 48000 Hz an offset of 529208 bytes
    // is 132302 frames: the 3 whole seconds give 144000, and the 2 frames left give 96000 / 44100
    // = 2, so the result is 144002.
    const auto cdFrames = static_cast<std::uint64_t>(startOffset / kCdBytesPerFrame);
    // Whole seconds apart from the rest, so that no offset overflows.
    return cdFrames / pcm::kCdSampleRate * sourceRate + cdFrames % pcm::kCdSampleRate * sourceRate / pcm::kCdSampleRate;
}

TrackFrames FramesOfTrack(const ProducerTrack& track, std::int64_t startOffset, std::uint32_t sourceRate)
{
    const std::uint64_t played = SourceFramesBefore(startOffset, sourceRate);
    if (!track.range) {
        return {played, std::nullopt};
    }
    const std::uint64_t start = SourceFramesAt(track.range->startSample, sourceRate);
    if (!track.range->sampleCount) {
        return {start + played, std::nullopt};
    }
    const std::uint64_t end = SourceFramesAt(track.range->startSample + *track.range->sampleCount, sourceRate);
    // A start offset past the range's end leaves a count of 0 rather than wrapping round.
    return {start + played, end - start > played ? end - start - played : 0};
}

}  // namespace velomar::audio
