#include "audio/SampleRateConverter.h"
#include "audio/producer/TrackProduction.h"

namespace velomar::audio {

std::uint64_t SourceFramesBefore(std::int64_t startOffset, std::uint32_t sourceRate)
{
    constexpr std::int64_t kCdBytesPerFrame = 4;
    if (startOffset <= 0) {
        return 0;
    }
    const auto cdFrames = static_cast<std::uint64_t>(startOffset / kCdBytesPerFrame);
    // Whole seconds apart from the rest, so that no offset overflows.
    return cdFrames / kCdSampleRate * sourceRate + cdFrames % kCdSampleRate * sourceRate / kCdSampleRate;
}

}  // namespace velomar::audio
