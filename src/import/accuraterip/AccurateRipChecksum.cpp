/*
 * Computes two 32-bit checksums of 16-bit stereo audio. Each 4-byte little-endian sample is
 * weighted by its position, and kSamplesLeftOut samples are dropped after the start of a first
 * track and before the end of a last track.
 */
#include "import/accuraterip/AccurateRipChecksum.h"

#include <algorithm>

namespace velomar::import::accuraterip {
namespace {

constexpr std::size_t kSampleBytes = 4;

std::uint32_t SampleAt(std::span<const std::uint8_t> audio, std::size_t index)
{
    const std::size_t at = index * kSampleBytes;
    return std::uint32_t{audio[at]} | (std::uint32_t{audio[at + 1]} << 8) | (std::uint32_t{audio[at + 2]} << 16) |
           (std::uint32_t{audio[at + 3]} << 24);
}

}  // namespace

ChecksumAccumulator::ChecksumAccumulator(std::int64_t trackSamples, bool firstTrack, bool lastTrack)
    : from_(firstTrack ? static_cast<std::uint64_t>(kSamplesLeftOut) : 1),
      to_(static_cast<std::uint64_t>(std::max<std::int64_t>(trackSamples - (lastTrack ? kSamplesLeftOut : 0), 0)))
{
}

void ChecksumAccumulator::Add(std::span<const std::uint8_t> audio)
{
    // Bytes after the last whole four-byte sample are ignored and do not advance position_.
    const std::size_t samples = audio.size() / kSampleBytes;
    for (std::size_t index = 0; index < samples; ++index, ++position_) {
        if (position_ < from_ || position_ > to_) {
            continue;
        }
        const std::uint64_t product = std::uint64_t{SampleAt(audio, index)} * (position_ & 0xFFFFFFFFu);
        checksums_.v1 += static_cast<std::uint32_t>(product);
        // v1 keeps the low half of each product, while v2 adds the high half too. For example,
        // sample FFFFFFFFh at position 2 gives 1FFFFFFFEh, so v1 gains FFFFFFFEh and v2 gains
        // FFFFFFFFh.
        checksums_.v2 += static_cast<std::uint32_t>(product) + static_cast<std::uint32_t>(product >> 32);
    }
}

TrackChecksums ChecksumsOf(std::span<const std::uint8_t> track, bool firstTrack, bool lastTrack)
{
    ChecksumAccumulator accumulator(static_cast<std::int64_t>(track.size() / kSampleBytes), firstTrack, lastTrack);
    accumulator.Add(track);
    return accumulator.Result();
}

std::uint32_t SectorChecksum(std::span<const std::uint8_t> sector)
{
    // With neither end flag set, no samples are left out, so every sample of the sector counts.
    return ChecksumsOf(sector, false, false).v1;
}

}  // namespace velomar::import::accuraterip
