#pragma once
// Drives a SampleRateConverter over a whole track the ways its callers do.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velomar::audio::test {

using Samples = std::vector<std::int16_t>;

// As the producers do: one Convert per full second of source, then the last
// part with the rounded count. Records what each full second yielded.
Samples ConvertBySeconds(const Samples& source, std::uint32_t rate,
                         std::vector<std::size_t>* perSecond = nullptr);

// Feeds the source in pieces of the given frame counts, repeated in turn,
// taking whatever each piece reaches, then ends the track with the rest of
// the rounded count.
Samples ConvertInPieces(const Samples& source, std::uint32_t rate,
                        const std::vector<std::size_t>& pieceFrames);

// Stereo noise over the full 16-bit range, the same for the same seed.
Samples StereoNoise(std::size_t frames, std::uint32_t seed);

}  // namespace velomar::audio::test
