#pragma once
// Layer II: bit allocation, scale-factor selection, scale factors and 36
// samples per subband, grouped in threes for the coarse quantizers.
#include "audio/decoder/LayerTwoAllocation.h"
#include "audio/decoder/SubbandQuantization.h"

namespace velomar::audio::decoder {

// Reads the audio data of one frame (the reader stands behind the header
// and CRC) into slots 0 to 35 of `samples`.
void DecodeLayerTwo(BitReader& reader, const LayerTwoAllocation& table, int channels, int bound,
                    SubbandFrame& samples);

}  // namespace velomar::audio::decoder
