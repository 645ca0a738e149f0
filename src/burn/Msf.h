#pragma once
// Disc times. A position on the disc is counted in frames of 1/75 s; LBA 0
// sits at 00:02:00, so the program area's disc time is LBA + 150. The lead-in
// lies before the pre-gap of track 1 and is numbered from 90:00:00 upward,
// wrapping round the 100-minute clock: LBA -11634 is 97:26:66.
#include <cstdint>

namespace velomar::burn {

inline constexpr std::int32_t kFramesPerSecond = 75;
inline constexpr std::int32_t kFramesPerMinute = 60 * kFramesPerSecond;
inline constexpr std::int32_t kLbaZeroFrames = 2 * kFramesPerSecond;
// 100:00:00, the first time the three MSF bytes cannot hold.
inline constexpr std::int32_t kClockFrames = 100 * kFramesPerMinute;
// Disc times from 90:00:00 on belong to the lead-in.
inline constexpr std::int32_t kLeadInClockFrames = 90 * kFramesPerMinute;

struct Msf {
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;

    friend bool operator==(const Msf&, const Msf&) = default;
};

// `frames` must lie in [0, kClockFrames).
Msf MsfFromFrames(std::int32_t frames);
std::int32_t FramesFromMsf(const Msf& msf);

// The disc time of any LBA from the lead-in to the end of the clock.
std::int32_t DiscFramesOfLba(std::int32_t lba);
// The LBA of a disc time read from a drive or a table of contents.
std::int32_t LbaOfDiscFrames(std::int32_t frames);

// Two decimal digits packed into one byte; `value` must lie in [0, 99].
std::uint8_t ToBcd(int value);

}  // namespace velomar::burn
