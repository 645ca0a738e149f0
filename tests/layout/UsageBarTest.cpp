/*
 * Checks the pixel geometry of the disc usage bar: where the standard part ends, where the
 * overburn part starts and stops for a given total, and where the ten-minute labels and their
 * ticks fall.
 */
#include "layout/UsageBar.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

struct UsageCase {
    int seconds;
    // The expected right edge of the standard part.
    int standardRight;  // 0: no green part
    bool overburn;
};

// A bar 801 pixels wide: the 74-minute mark lies at 801 * 4440 / 4800 = 740.
TEST(UsageBarTest, TheFilledPartsFollowTheTotalThroughSeventyFourAndEightyMinutes)
{
    constexpr int kLeft = 0;
    constexpr int kRight = 801;
    constexpr int kMark = 740;
    // Four totals: empty, exactly 74 minutes, one second past that, and just past 80 minutes. Any
    // total past 74 minutes keeps the standard part at the mark and adds an overburn part starting
    // from it.
    for (const auto& c : {UsageCase{0, 0, false}, UsageCase{4440, kMark, false}, UsageCase{4441, kMark, true},
                          UsageCase{6401, kMark, true}}) {
        const auto fill = ComputeUsageFill(kLeft, kRight, StoredUsage(c.seconds));
        EXPECT_EQ(fill.standard.right > fill.standard.left ? fill.standard.right : 0, c.standardRight)
            << c.seconds;
        EXPECT_EQ(fill.overburn.Width() > 0, c.overburn) << c.seconds;
        if (c.overburn) {
            EXPECT_EQ(fill.overburn.left, kMark) << "yellow starts at the 74-minute mark";
            EXPECT_GE(fill.overburn.Width(), 1) << c.seconds;
            EXPECT_LE(fill.overburn.right, kRight - 2) << "inside the border";
        }
    }
    // StoredUsage caps its value at 6400, as 9000 shows. A capped total fills the overburn part up
    // to two pixels inside the right edge.
    EXPECT_EQ(ComputeUsageFill(kLeft, kRight, StoredUsage(6401)).overburn.right, kRight - 2)
        << "full at 80 minutes";
    EXPECT_EQ(StoredUsage(9000), 6400);
    // 801 * 2220 / 4800 is 370.46, cut down to 370, which is half of the 740 mark.
    EXPECT_EQ(ComputeUsageFill(kLeft, kRight, 2220).standard.right, 370) << "half of the scale at 37 minutes";
}

TEST(UsageBarTest, TicksAndLabelsMarkTenMinuteSteps)
{
    const auto labels = UsageLabels(401);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels.front().text, "0 min");
    EXPECT_EQ(labels[1].text, "10");
    EXPECT_EQ(labels.back().text, "80");
    EXPECT_EQ(labels[1].x, 52);
    EXPECT_EQ(labels.back().x, 401 - 1 - 16);
    const auto ticks = UsageTicks(401);
    // Seventeen ticks against nine labels put one tick between each pair of labels. The first
    // in-between tick is 3 pixels long, and the last tick, at a label, is 6.
    ASSERT_EQ(ticks.size(), 17u);
    EXPECT_EQ(ticks[0].x, 0);
    EXPECT_EQ(ticks[1].x, 25);
    EXPECT_EQ(ticks[1].length, 3);
    EXPECT_EQ(ticks.back().x, 399);
    EXPECT_EQ(ticks.back().length, 6);
}

}  // namespace
}  // namespace velomar::layout
