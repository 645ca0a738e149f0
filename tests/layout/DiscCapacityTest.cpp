/*
 * Tests the capacity check that decides whether a layout's total CD bytes can be burned on a blank
 * with a given sector count. JudgeDiscCapacity gives Go up to the standard capacity. It gives
 * AskOverBurn above that but within the blank's own sectors times 2352 bytes, and Refuse beyond
 * that. StandardCapacity picks the 74- or 80-minute figure from the sector count, and
 * ConfirmDiscCapacity turns the verdict into a stop message, a question or nothing, and reports
 * whether burning goes on.
 */
#include "LayoutTestSupport.h"
#include "app/Texts.h"
#include "layout/DiscCapacity.h"

#include <gtest/gtest.h>

#include <vector>

namespace velomar::layout {
namespace {

constexpr std::int64_t k74MinuteSectors = 359849;  // a typical 74-minute blank
// Exactly 360000 sectors, the first count for which StandardCapacity gives the 80-minute figure,
// so a total just above the 74-minute standard is still Go here.
constexpr std::int64_t k80MinuteSectors = 359999 + 1;
constexpr std::int64_t kOverSizedSectors = 405000;  // a 90-minute blank

TEST(DiscCapacityTest, TotalsAgainstStandardAndDiscCapacity)
{
    struct Case {
        const char* name;
        std::int64_t total;
        std::int64_t sectors;
        CapacityVerdict verdict;
    };
    // A blank smaller than the standard capacity, as in the 700-sector cases, is judged by its own
    // size alone: a total that fits is Go and one byte more is Refuse, with no over-burn question
    // in between.
    const Case cases[] = {
        {"empty", 0, k74MinuteSectors, CapacityVerdict::Go},
        {"74 minutes exactly", kStandardCapacity74, k74MinuteSectors, CapacityVerdict::Go},
        {"one byte over 74 minutes", kStandardCapacity74 + 1, k74MinuteSectors, CapacityVerdict::AskOverBurn},
        {"the whole 74-minute disc", k74MinuteSectors * 2352, k74MinuteSectors, CapacityVerdict::AskOverBurn},
        {"one byte over the 74-minute disc", k74MinuteSectors * 2352 + 1, k74MinuteSectors,
         CapacityVerdict::Refuse},
        {"above 74 minutes on an 80-minute disc", kStandardCapacity74 + 1, k80MinuteSectors,
         CapacityVerdict::Go},
        {"80 minutes exactly", kStandardCapacity80, kOverSizedSectors, CapacityVerdict::Go},
        {"one byte over 80 minutes", kStandardCapacity80 + 1, kOverSizedSectors,
         CapacityVerdict::AskOverBurn},
        {"the whole 90-minute disc", kOverSizedSectors * 2352, kOverSizedSectors,
         CapacityVerdict::AskOverBurn},
        {"one byte over the 90-minute disc", kOverSizedSectors * 2352 + 1, kOverSizedSectors,
         CapacityVerdict::Refuse},
        {"disc smaller than the standard", 700 * 2352 + 1, 700, CapacityVerdict::Refuse},
        {"disc smaller than the standard, fitting", 700 * 2352, 700, CapacityVerdict::Go},
        {"no disc capacity", 1, 0, CapacityVerdict::Refuse},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeDiscCapacity(c.total, c.sectors), c.verdict) << c.name;
    }
}

TEST(DiscCapacityTest, StandardCapacityChangesAt360000Sectors)
{
    EXPECT_EQ(StandardCapacity(359999), kStandardCapacity74);
    EXPECT_EQ(StandardCapacity(360000), kStandardCapacity80);
}

TEST(DiscCapacityTest, ManyHoursDoNotWrapRoundToAFittingTotal)
{
    // Two tracks whose sum is 2^32 + 2 352 bytes: 32 bits would make that 2 352.
    LayoutTrack first;
    // Only the sum passes 2^32, so the test catches TotalCdBytes adding in a narrower type; the
    // true 64-bit total is larger than any blank here and must be Refuse.
    first.cdBytes = std::int64_t{1} << 31;
    LayoutTrack second;
    second.cdBytes = (std::int64_t{1} << 31) + kCdBytesPerSector;
    const std::vector<const LayoutTrack*> tracks{&first, &second};

    const auto total = TotalCdBytes(tracks);

    EXPECT_EQ(total, (std::int64_t{1} << 32) + kCdBytesPerSector);
    EXPECT_EQ(JudgeDiscCapacity(total, kOverSizedSectors), CapacityVerdict::Refuse);
}

TEST(DiscCapacityTest, UserDecidesAboutOverBurning)
{
    struct Case {
        const char* name;
        std::int64_t total;
        app::MessageAnswer answer;
        bool goes;
        int message;
        app::MessageIcon icon;
    };
    // Refuse shows a stop message and never goes on, over-burn asks a question whose answer
    // decides, and a fitting total shows nothing; a message of 0 marks that no message is
    // expected.
    const Case cases[] = {
        {"refused", k74MinuteSectors * 2352 + 1, app::MessageAnswer::Ok, false, 213, app::MessageIcon::Stop},
        {"over-burn yes", kStandardCapacity74 + 1, app::MessageAnswer::Yes, true, 214,
         app::MessageIcon::Question},
        {"over-burn no", kStandardCapacity74 + 1, app::MessageAnswer::No, false, 214,
         app::MessageIcon::Question},
        {"fits", kStandardCapacity74, app::MessageAnswer::Ok, true, 0, app::MessageIcon::None},
    };
    for (const auto& c : cases) {
        // A fresh presenter for each case keeps its shown list limited to that case's messages.
        test::ScriptedPresenter presenter;
        presenter.Answer(c.answer);
        EXPECT_EQ(ConfirmDiscCapacity(c.total, k74MinuteSectors, presenter), c.goes) << c.name;
        if (c.message == 0) {
            EXPECT_TRUE(presenter.shown.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(presenter.shown.size(), 1U) << c.name;
        EXPECT_EQ(presenter.shown[0].text, app::LangString(c.message)) << c.name;
        EXPECT_EQ(presenter.shown[0].style.icon, c.icon) << c.name;
    }
}

}  // namespace
}  // namespace velomar::layout
