#pragma once
// The 44-byte RIFF header of a WAV file of CD audio (44 100 Hz, 16-bit,
// stereo PCM) with the given number of data bytes.
#include <array>
#include <cstdint>

namespace velomar::import {

inline constexpr std::size_t kCdWavHeaderLength = 44;

std::array<std::uint8_t, kCdWavHeaderLength> CdWavHeader(std::uint32_t dataLength);

}  // namespace velomar::import
