#pragma once
// Disc times: minute, second and frame (1/75 s) and the total frame count,
// total = (minute * 60 + second) * 75 + frame. LBA 0 sits at 00:02:00, so the
// program area's disc time is LBA + 150. The lead-in lies before the pre-gap
// of track 1 and is numbered from 90:00:00 upward, wrapping round the
// 100-minute clock: LBA -11634 is 97:26:66.
#include <cstdint>

#include "disc/CdGeometry.h"

namespace velomar::disc {

// 100:00:00, the first time the three MSF bytes cannot hold.
inline constexpr std::int32_t kClockFrames = 100 * kFramesPerMinute;
// Disc times from 90:00:00 on belong to the lead-in.
inline constexpr std::int32_t kLeadInClockFrames = 90 * kFramesPerMinute;

struct Msf {
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;

    constexpr std::int32_t TotalFrames() const { return (minute * 60 + second) * kFramesPerSecond + frame; }

    // `frames` must lie in [0, kClockFrames): larger minutes do not fit the
    // byte the formats give them.
    static constexpr Msf FromFrames(std::int32_t frames)
    {
        return Msf{static_cast<std::uint8_t>(frames / kFramesPerMinute),
                   static_cast<std::uint8_t>(frames / kFramesPerSecond % 60),
                   static_cast<std::uint8_t>(frames % kFramesPerSecond)};
    }

    friend bool operator==(const Msf&, const Msf&) = default;
};

// The disc time of any LBA from the lead-in to the end of the clock.
constexpr std::int32_t DiscFramesOfLba(std::int32_t lba)
{
    if (lba >= -kLbaZeroFrames) {
        return lba + kLbaZeroFrames;
    }
    return lba + kClockFrames + kLbaZeroFrames;
}

// The LBA of a disc time read from a drive or a table of contents.
constexpr std::int32_t LbaOfDiscFrames(std::int32_t frames)
{
    if (frames >= kLeadInClockFrames) {
        return frames - kClockFrames - kLbaZeroFrames;
    }
    return frames - kLbaZeroFrames;
}

constexpr Msf DiscTimeOfLba(std::int32_t lba)
{
    return Msf::FromFrames(DiscFramesOfLba(lba));
}

// Two decimal digits packed into one byte; `value` must lie in [0, 99].
constexpr std::uint8_t ToBcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

}  // namespace velomar::disc
