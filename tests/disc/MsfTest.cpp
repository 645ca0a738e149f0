/*
 * Checks that LBAs and disc times (minutes, seconds, frames at 75 per second) convert both ways,
 * and that ToBcd packs a value's two decimal digits into one byte.
 */
#include <gtest/gtest.h>

#include "disc/Msf.h"

namespace velomar::disc {
namespace {

struct LbaCase {
    std::int32_t lba;
    Msf discTime;
};

class LbaAndDiscTime : public ::testing::TestWithParam<LbaCase> {};

TEST_P(LbaAndDiscTime, ConvertBothWays)
{
    const LbaCase& c = GetParam();
    // Disc frames are LBA + 150, so LBA 1150 gives 1300 frames, 17 s 25 f; lead-in LBAs wrap past
    // 100 minutes, so -151 gives 449999, which is 99:59:74.
    const std::int32_t frames = DiscFramesOfLba(c.lba);
    EXPECT_EQ(Msf::FromFrames(frames), c.discTime);
    EXPECT_EQ(DiscTimeOfLba(c.lba), c.discTime);
    EXPECT_EQ(c.discTime.TotalFrames(), frames);
    EXPECT_EQ(LbaOfDiscFrames(frames), c.lba);
}

INSTANTIATE_TEST_SUITE_P(Positions, LbaAndDiscTime,
                         ::testing::Values(LbaCase{0, {0, 2, 0}}, LbaCase{-150, {0, 0, 0}},
                                           LbaCase{-1, {0, 1, 74}}, LbaCase{1150, {0, 17, 25}},
                                           LbaCase{359846, {79, 59, 71}},
                                           // lead-in positions wrap round the clock
                                           LbaCase{-151, {99, 59, 74}}, LbaCase{-11634, {97, 26, 66}},
                                           LbaCase{-45150, {90, 0, 0}}));

// Tens go in the high nibble and units in the low one, so 74 becomes 0x74.
TEST(Bcd, PacksTwoDigits)
{
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(9), 0x09);
    EXPECT_EQ(ToBcd(10), 0x10);
    EXPECT_EQ(ToBcd(74), 0x74);
    EXPECT_EQ(ToBcd(99), 0x99);
}

}  // namespace
}  // namespace velomar::disc
