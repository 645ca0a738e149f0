#pragma once
// Requantization: from quantized lines to spectral values, with the global
// gain, sub-block gains and scale factors.
#include <array>

#include "audio/decoder/LayerThreeHuffman.h"
#include "audio/decoder/LayerThreeScaleFactors.h"
#include "audio/decoder/LayerThreeSideInfo.h"
#include "audio/decoder/ScaleFactorBands.h"

namespace velomar::audio::decoder {

using Spectrum = std::array<float, 576>;

// Lines at and above `count` are zero. The lines stay in the order of the
// bit stream (short blocks: band by band, window by window).
void Requantize(const QuantizedSpectrum& values, int count, const GranuleChannel& info,
                const ScaleFactors& factors, const ScaleFactorBands& bands, Spectrum& spectrum);

}  // namespace velomar::audio::decoder
