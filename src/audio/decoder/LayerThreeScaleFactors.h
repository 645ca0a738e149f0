#pragma once
// Reading the scale factors of one granule and channel (part 2 of its main
// data), for MPEG-1 and for the MPEG-2 / MPEG 2.5 scheme.
#include <array>

#include "audio/decoder/BitReader.h"
#include "audio/decoder/LayerThreeSideInfo.h"

namespace velomar::audio::decoder {

struct ScaleFactors {
    std::array<int, 22> longBands{};                  // band 21 carries none and stays 0
    std::array<std::array<int, 3>, 13> shortBands{};  // [band][window]; band 12 stays 0
    // The value that marks an intensity position as illegal in each band:
    // 7 for MPEG-1, all bits of the band's field set for MPEG-2 and 2.5.
    std::array<int, 22> longIllegal{};
    std::array<std::array<int, 3>, 13> shortIllegal{};
};

// MPEG-1: `granule` 1 copies the band groups that `scfsi` marks as shared
// from granule 0, which `factors` still holds.
void ReadScaleFactors(BitReader& reader, const GranuleChannel& info, int granule,
                      const std::array<bool, 4>& scfsi, ScaleFactors& factors);

// MPEG-2 and MPEG 2.5: `intensityChannel` is true for the right channel of
// an intensity-stereo frame, whose factors are intensity positions. Sets the
// granule's preflag, which this scheme derives from scalefac_compress.
void ReadScaleFactorsLsf(BitReader& reader, GranuleChannel& info, bool intensityChannel,
                         ScaleFactors& factors);

}  // namespace velomar::audio::decoder
