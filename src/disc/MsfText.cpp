/*
 * Formats an Msf as zero-padded minute, second and frame separated by colons, in a 16-byte buffer
 * that holds the eight characters and the terminator.
 */
#include "disc/MsfText.h"

#include <array>
#include <cstdio>

namespace velomar::disc {

std::string MsfText(const Msf& time)
{
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02u:%02u:%02u", unsigned{time.minute}, unsigned{time.second},
                  unsigned{time.frame});
    return text.data();
}

}  // namespace velomar::disc
