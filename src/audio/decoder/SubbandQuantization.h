#pragma once
// What Layers I and II share: the frame of subband samples they produce and
// the dequantization of one sample.
#include <array>

#include "audio/decoder/BitReader.h"

namespace velomar::audio::decoder {

// [channel][time slot][subband]: 12 slots for Layer I, 36 for Layer II.
using SubbandFrame = std::array<std::array<std::array<float, 32>, 36>, 2>;

// The factor a 6-bit scale-factor index stands for: 2^(1 - index / 3). The
// reserved index 63 continues the series.
float ScaleFactorValue(int index);

// A sample code of a quantizer with `steps` levels, as a fraction in (-1, 1):
// (2 * code - steps + 1) / steps.
float DequantizeSample(int code, int steps);

// Bound above which joint stereo codes the subbands once for both channels.
int JointStereoBound(int mode, int modeExtension);

}  // namespace velomar::audio::decoder
