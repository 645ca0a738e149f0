#pragma once
// Layer I: bit allocation, scale factors and 12 samples per subband.
#include "audio/decoder/SubbandQuantization.h"

namespace velomar::audio::decoder {

// Reads the audio data of one frame (the reader stands behind the header
// and CRC) into slots 0 to 11 of `samples`.
void DecodeLayerOne(BitReader& reader, int channels, int bound, SubbandFrame& samples);

}  // namespace velomar::audio::decoder
