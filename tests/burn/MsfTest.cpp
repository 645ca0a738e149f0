/*
 * Checks the disc-time arithmetic the burn code relies on. Each LBA is turned into a frame count,
 * that count into minutes, seconds and frames and back again, and the count back into the same
 * LBA. It also checks the two-digit BCD packing and the subchannel CRC, which must match a plain
 * bitwise CRC.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IndependentCrc.h"
#include "burn/Msf.h"
#include "drive/SubchannelCrc.h"

namespace velomar::burn {
namespace {

struct LbaCase {
    std::int32_t lba;
    Msf discTime;
};

class LbaAndDiscTime : public ::testing::TestWithParam<LbaCase> {};

TEST_P(LbaAndDiscTime, ConvertBothWays)
{
    const LbaCase& c = GetParam();
    const std::int32_t frames = DiscFramesOfLba(c.lba);
    EXPECT_EQ(MsfFromFrames(frames), c.discTime);
    EXPECT_EQ(FramesFromMsf(c.discTime), frames);
    EXPECT_EQ(LbaOfDiscFrames(frames), c.lba);
}

// LBA 0 sits at 00:02:00, 150 frames in, and LBA 1150 gives 1300 frames, which is 17 s and 25
// frames. LBA -151 is frame -1, and the expected time wraps it to 449999 frames, which is
// 99:59:74.
INSTANTIATE_TEST_SUITE_P(Positions, LbaAndDiscTime,
                         ::testing::Values(LbaCase{0, {0, 2, 0}}, LbaCase{-150, {0, 0, 0}},
                                           LbaCase{-1, {0, 1, 74}}, LbaCase{1150, {0, 17, 25}},
                                           LbaCase{359846, {79, 59, 71}},
                                           // lead-in positions wrap round the clock
                                           LbaCase{-151, {99, 59, 74}}, LbaCase{-11634, {97, 26, 66}},
                                           LbaCase{-45150, {90, 0, 0}}));

TEST(Bcd, PacksTwoDigits)
{
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(9), 0x09);
    EXPECT_EQ(ToBcd(10), 0x10);
    // Each decimal digit takes one nibble, the tens in the high one: 74 becomes 0x74.
    EXPECT_EQ(ToBcd(74), 0x74);
    EXPECT_EQ(ToBcd(99), 0x99);
}

TEST(Crc16Ccitt, MatchesTheCheckValueAndABitwiseComputation)
{
    const std::string check = "123456789";
    EXPECT_EQ(drive::Crc16Ccitt({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0x31C3);
    // An empty span must give zero.
    EXPECT_EQ(drive::Crc16Ccitt({}), 0x0000);

    std::vector<std::uint8_t> bytes;
    std::uint32_t state = 12345;
    // Each length is checked before a byte is added, so lengths 0 to 63 are compared.
    for (int length = 0; length < 64; ++length) {
        EXPECT_EQ(drive::Crc16Ccitt(bytes), test::BitwiseCrc16(bytes)) << "length " << length;
        // A fixed linear congruential sequence gives the same bytes on every run. Each new byte
        // comes from bits 16 to 23 of the state.
        state = state * 1103515245U + 12345U;
        bytes.push_back(static_cast<std::uint8_t>(state >> 16));
    }
}

}  // namespace
}  // namespace velomar::burn
