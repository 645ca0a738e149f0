#pragma once
// Joint stereo of Layer III: middle/side and intensity stereo.
#include "audio/decoder/LayerThreeRequantize.h"

namespace velomar::audio::decoder {

// Turns the coded channels of a joint-stereo granule back into left and
// right. `right` describes the second channel, whose zero upper part marks
// the intensity region and whose scale factors are the intensity positions.
void ProcessJointStereo(const LayerThreeFormat& format, const GranuleChannel& right,
                        const ScaleFactors& rightFactors, const ScaleFactorBands& bands, Spectrum& leftLines,
                        Spectrum& rightLines);

}  // namespace velomar::audio::decoder
