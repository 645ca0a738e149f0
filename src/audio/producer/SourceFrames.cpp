#include "audio/pcm/SampleRateConverter.h"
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
    return cdFrames / pcm::kCdSampleRate * sourceRate + cdFrames % pcm::kCdSampleRate * sourceRate / pcm::kCdSampleRate;
}

}  // namespace velomar::audio
