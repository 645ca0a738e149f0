#pragma once
// The Layer II bit-allocation tables: per subband, how many bits code the
// allocation and which quantizer each allocation value selects.
#include <array>
#include <cstdint>

namespace velomar::audio::decoder {

struct LayerTwoAllocation {
    int subbands = 0;                              // subbands coded at all (sblimit)
    std::array<int, 32> allocationBits{};          // nbal
    std::array<const std::uint16_t*, 32> steps{};  // quantizer levels by allocation value; 0 = none
};

// The table for a stream, or nullptr when the standard gives none for its
// bit rate and mode (32, 48, 56 and 80 kbit/s in a two-channel mode, 224
// kbit/s and above in single-channel mode). `kbps` 0 is free format.
const LayerTwoAllocation* SelectLayerTwoAllocation(bool mpeg1, int sampleRateIndex, int kbps, int channels);

}  // namespace velomar::audio::decoder
