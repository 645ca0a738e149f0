#pragma once
// The three-line info text of a measured MPEG file: version and layer, bit
// rate and frame count, sample rate and channel mode.
#include <cstdint>
#include <string>

#include "audio/mpeg/MpegHeader.h"

namespace velomar::audio::mpeg {

// Longest info text, in bytes (cut at a UTF-8 character).
inline constexpr std::size_t kFormatTextLimit = 255;

// `frames` of 0 is shown as 1.
std::string MpegInfoText(const MpegHeader& first, std::int64_t averageKbps, std::int64_t frames,
                         bool variableBitrate);

}  // namespace velomar::audio::mpeg
