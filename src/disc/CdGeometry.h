#pragma once
// The sizes every CD format here is built on, each named once: the sector,
// the second, the pre-gap before LBA 0 and the track numbers with a meaning
// of their own.
#include <cstddef>
#include <cstdint>

namespace velomar::disc {

// One CD-DA sector: 588 stereo frames of 16-bit samples.
inline constexpr std::size_t kAudioSectorBytes = 2352;
inline constexpr std::uint32_t kSamplesPerSector = 588;
inline constexpr std::uint32_t kCdSampleRate = 44100;
inline constexpr std::int32_t kFramesPerSecond = 75;  // sectors per second
inline constexpr std::int64_t kCdBytesPerSecond = 176400;
inline constexpr std::int32_t kFramesPerMinute = 60 * kFramesPerSecond;
// The two seconds of pre-gap in front of track 1: LBA 0 sits at 00:02:00.
inline constexpr std::int32_t kPregapSectors = 2 * kFramesPerSecond;
inline constexpr std::int32_t kLbaZeroFrames = kPregapSectors;
// A track shorter than four seconds is padded to this many sectors.
inline constexpr std::int32_t kMinTrackSectors = 4 * kFramesPerSecond;
inline constexpr int kMaxTracks = 99;
inline constexpr std::uint8_t kLeadInTrack = 0x00;
inline constexpr std::uint8_t kLeadOutTrack = 0xAA;

}  // namespace velomar::disc
