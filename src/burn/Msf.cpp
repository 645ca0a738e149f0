/*
 * Converts between frame counts, MSF times, LBAs and BCD bytes. For example, 12345 frames give
 * 02:44:45, and 42 packs into BCD as 0x42.
 */
#include "burn/Msf.h"

namespace velomar::burn {

Msf MsfFromFrames(std::int32_t frames)
{
    return Msf{static_cast<std::uint8_t>(frames / kFramesPerMinute),
               static_cast<std::uint8_t>(frames / kFramesPerSecond % 60),
               static_cast<std::uint8_t>(frames % kFramesPerSecond)};
}

std::int32_t FramesFromMsf(const Msf& msf)
{
    return msf.minute * kFramesPerMinute + msf.second * kFramesPerSecond + msf.frame;
}

std::int32_t DiscFramesOfLba(std::int32_t lba)
{
    if (lba >= -kLbaZeroFrames) {
        return lba + kLbaZeroFrames;
    }
    return lba + kClockFrames + kLbaZeroFrames;
}

std::int32_t LbaOfDiscFrames(std::int32_t frames)
{
    // Times from 90:00:00 on are taken as the lead-in: 405000 frames gives 405000 - 450000 - 150 =
    // -45150.
    if (frames >= kLeadInClockFrames) {
        return frames - kClockFrames - kLbaZeroFrames;
    }
    return frames - kLbaZeroFrames;
}

std::uint8_t ToBcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

}  // namespace velomar::burn
