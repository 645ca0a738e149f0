/*
 * Checks the capacity rule that decides whether a layout may be burned. Layouts are given in bytes
 * and discs in sectors of kSectorBytes. A disc of up to 333 000 sectors, or of unknown size (0),
 * is judged against the 74-minute standard, and a larger one against the 80-minute standard. A
 * layout beyond a known disc is refused, one beyond only the standard brings the over-burn
 * question, and the rest go. LayoutDiscBytes first pads each track to 300 sectors.
 */
#include "burn/session/CapacityRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velomar::burn {
namespace {

struct CapacityCase {
    const char* name;
    std::int64_t layoutBytes;
    std::int64_t discSectors;
    CapacityVerdict verdict;
};

// Turns a sector count into bytes, so the tables can be read in sectors.
constexpr std::int64_t Sectors(std::int64_t count)
{
    return count * kSectorBytes;
}

TEST(CapacityRule, JudgesTheLayoutAgainstTheDiscAndItsStandard)
{
    const CapacityCase cases[] = {
        {"74-minute disc, layout below its standard", Sectors(332000), 333000, CapacityVerdict::Go},
        {"74-minute disc, layout filling it exactly", Sectors(333000), 333000, CapacityVerdict::Go},
        {"74-minute disc, one byte beyond it", Sectors(333000) + 1, 333000, CapacityVerdict::Refuse},
        {"80-minute disc, layout beyond the disc", Sectors(359900), 359846, CapacityVerdict::Refuse},
        {"80-minute disc, 78 minutes need no question", Sectors(351000), 359846, CapacityVerdict::Go},
        {"80-minute disc, filled to its last sector", Sectors(359846), 359846, CapacityVerdict::Go},
        {"a disc just above 333000 sectors is an 80-minute one", Sectors(334000), 335000, CapacityVerdict::Go},
        {"a disc larger than 80 minutes, beyond the standard", Sectors(365000), 370000,
         CapacityVerdict::AskOverBurn},
        {"a disc larger than 80 minutes, beyond itself", Sectors(370001), 370000, CapacityVerdict::Refuse},
        {"unknown capacity, within 74 minutes", Sectors(330000), 0, CapacityVerdict::Go},
        {"unknown capacity, beyond 74 minutes", Sectors(340000), 0, CapacityVerdict::AskOverBurn},
        {"unknown capacity, far beyond any disc", Sectors(900000), 0, CapacityVerdict::AskOverBurn},
        {"empty layout", 0, 333000, CapacityVerdict::Go},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeCapacity(c.layoutBytes, c.discSectors), c.verdict) << c.name;
    }
}

TEST(CapacityRule, StandardIs74MinutesUpTo333000SectorsAnd80Above)
{
    // 783 216 000 bytes is 333 000 sectors; 846 720 000 is 360 000, which is 80 minutes at 75
    // sectors a second.
    EXPECT_EQ(StandardCapacityBytes(0), 783216000);
    EXPECT_EQ(StandardCapacityBytes(333000), 783216000);
    EXPECT_EQ(StandardCapacityBytes(333001), 846720000);
    EXPECT_EQ(StandardCapacityBytes(359846), 846720000);
}

// What the burn writes from LBA 0 on: tracks under 4 seconds padded to 300
// sectors, back to back, as the cue sheet lays them out (a track's pause is
// the end of the track before it).
TEST(CapacityRule, LayoutOnTheDiscCountsPaddingButNoSectorsBetweenTracks)
{
    struct DiscBytesCase {
        const char* name;
        std::vector<std::int64_t> trackBytes;
        std::int64_t discBytes;
    };
    // One second is 75 sectors. A 4500-sector track needs no padding, while a 75- or 150-sector
    // track grows to 300.
    const DiscBytesCase cases[] = {
        {"no track", {}, 0},
        {"one track of a second", {Sectors(75)}, Sectors(300)},
        {"one track of exactly 4 seconds", {Sectors(300)}, Sectors(300)},
        {"one long track", {Sectors(4500)}, Sectors(4500)},
        {"a long and a short track", {Sectors(4500), Sectors(75)}, Sectors(4500 + 300)},
        {"three tracks of 2 seconds", {Sectors(150), Sectors(150), Sectors(150)}, Sectors(3 * 300)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutDiscBytes(c.trackBytes), c.discBytes) << c.name;
    }
}

TEST(CapacityRule, ShortTracksThatFitAsAudioAreRefusedWhenTheirPaddingDoesNot)
{
    // 99 one-second tracks: 7 425 sectors of audio, 29 700 on the disc.
    const std::vector<std::int64_t> oneSecondTracks(99, Sectors(75));
    constexpr std::int64_t kSixMinuteDisc = 27000;
    // Counted as plain audio, the 7 425 sectors fit within 27 000; padded to 29 700, they exceed
    // it.
    EXPECT_EQ(JudgeCapacity(Sectors(7425), kSixMinuteDisc), CapacityVerdict::Go);
    EXPECT_EQ(JudgeCapacity(LayoutDiscBytes(oneSecondTracks), kSixMinuteDisc), CapacityVerdict::Refuse);
}

// Twenty tracks of 3:59 (79:40, 358 500 sectors) fit an 80-minute disc of
// 359 846 sectors without the over-burn question; a twenty-first does not.
TEST(CapacityRule, TwentyTracksOfThreeFiftyNineFitAnEightyMinuteDisc)
{
    constexpr std::int64_t kEightyMinuteDisc = 359846;
    const std::vector<std::int64_t> twenty(20, Sectors(239 * 75));
    const std::vector<std::int64_t> twentyOne(21, Sectors(239 * 75));
    // 20 × 239 × 75 is 358 500 sectors, below the disc's 359 846. A twenty-first track makes 376
    // 425 and is refused.
    EXPECT_EQ(LayoutDiscBytes(twenty), Sectors(358500));
    EXPECT_EQ(JudgeCapacity(LayoutDiscBytes(twenty), kEightyMinuteDisc), CapacityVerdict::Go);
    EXPECT_EQ(JudgeCapacity(LayoutDiscBytes(twentyOne), kEightyMinuteDisc), CapacityVerdict::Refuse);
}

TEST(CapacityRule, HoursOfAudioDoNotWrapRoundToAFittingTotal)
{
    // 40 hours at 176 400 bytes a second is about 25.4 billion bytes, beyond 32 bits; the verdict
    // must still be Refuse.
    const std::int64_t fortyHours = 40LL * 3600 * 176400;
    EXPECT_EQ(JudgeCapacity(fortyHours, 359846), CapacityVerdict::Refuse);
}

}  // namespace
}  // namespace velomar::burn
