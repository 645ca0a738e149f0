/*
 * Checks the table-driven Crc16Ccitt against the CRC-16/XMODEM check value, an empty input, and
 * the bitwise version on pseudo-random inputs of 0 to 63 bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndependentCrc.h"
#include "disc/SubchannelCrc.h"

namespace velomar::disc {
namespace {

TEST(Crc16Ccitt, MatchesTheCheckValueAndABitwiseComputation)
{
    const std::string check = "123456789";
    EXPECT_EQ(Crc16Ccitt({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0x31C3);
    EXPECT_EQ(Crc16Ccitt({}), 0x0000);

    std::vector<std::uint8_t> bytes;
    std::uint32_t state = 12345;
    for (int length = 0; length < 64; ++length) {
        EXPECT_EQ(Crc16Ccitt(bytes), test::BitwiseCrc16(bytes)) << "length " << length;
        // A linear congruential step; bits 16 to 23 are taken because its low bits repeat with
        // short periods.
        state = state * 1103515245U + 12345U;
        bytes.push_back(static_cast<std::uint8_t>(state >> 16));
    }
}

}  // namespace
}  // namespace velomar::disc
