/*
 * Formats an LBA's disc time through DiscTimeOfLba as zero-padded "MM:SS:FF", so LBA 0 reads
 * 00:02:00 and LBAs before -150 wrap to the top of the 100-minute clock.
 */
#include "disc/DiscTimeText.h"

#include <array>
#include <cstdio>

#include "disc/Msf.h"

namespace velomar::disc {

std::string DiscTimeText(std::int32_t lba)
{
    const Msf msf = DiscTimeOfLba(lba);
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02u:%02u:%02u", unsigned{msf.minute}, unsigned{msf.second},
                  unsigned{msf.frame});
    return text.data();
}

}  // namespace velomar::disc
