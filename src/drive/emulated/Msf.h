#pragma once
// Disc times: minute, second and frame (1/75 s). LBA 0 lies at 00:02:00, so a
// disc time in frames is the LBA + 150.
#include <cstdint>

namespace velomar::drive::emulated {

inline constexpr std::int32_t kFramesPerSecond = 75;
inline constexpr std::int32_t kFramesPerMinute = 60 * kFramesPerSecond;
inline constexpr std::int32_t kLbaToDiscTime = 150;

struct Msf {
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;

    constexpr std::int32_t Frames() const
    {
        return minute * kFramesPerMinute + second * kFramesPerSecond + frame;
    }
    // Frames must lie in 0..(100 minutes); larger minutes do not fit a byte of the formats.
    static constexpr Msf FromFrames(std::int32_t frames)
    {
        return Msf{static_cast<std::uint8_t>(frames / kFramesPerMinute),
                   static_cast<std::uint8_t>(frames / kFramesPerSecond % 60),
                   static_cast<std::uint8_t>(frames % kFramesPerSecond)};
    }
};

inline constexpr Msf DiscTimeOfLba(std::int32_t lba)
{
    return Msf::FromFrames(lba + kLbaToDiscTime);
}

}  // namespace velomar::drive::emulated
