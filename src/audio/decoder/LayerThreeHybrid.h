#pragma once
// The hybrid filterbank's Layer III half: from requantized spectral lines to
// 18 time slots of 32 subband samples.
#include <array>

#include "audio/decoder/LayerThreeRequantize.h"

namespace velomar::audio::decoder {

// [time slot][subband]
using SubbandSlots = std::array<std::array<float, 32>, 18>;

// Short blocks: from band-window-line order to the order the IMDCT reads
// (line-window within each subband). Long parts stay as they are.
void Reorder(const GranuleChannel& info, const ScaleFactorBands& bands, Spectrum& spectrum,
             Spectrum& scratch);

// The butterflies between neighbouring subbands of long blocks (only the
// first boundary for mixed blocks, none for short blocks).
void ReduceAliases(const GranuleChannel& info, Spectrum& spectrum);

// IMDCT of each subband with the block's window, overlapped with the second
// half kept from the previous granule in `overlap`, which then receives this
// granule's second half. `overlap` is ordered [time slot][subband].
void ImdctAndOverlap(const GranuleChannel& info, const Spectrum& spectrum, Spectrum& overlap,
                     SubbandSlots& slots);

// Negates every odd time slot of every odd subband, so the polyphase
// filterbank sees all subbands the right way up.
void InvertFrequencies(SubbandSlots& slots);

}  // namespace velomar::audio::decoder
