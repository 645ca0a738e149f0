/*
 * Checks how speed choices are built from a recorder's listed speeds, or from the fixed ladder
 * kSpeedTexts when none are listed, and how settings, command-line words and the options page pick
 * an entry. SpeedChoicesFor builds the list, and ChosenSpeed, SpeedNamed, SpeedWords and
 * BurnOptionsPage all work on indexes into it; in both lists shown the maximum is the last entry.
 */
#include "burn/session/SpeedList.h"

#include <gtest/gtest.h>

#include <array>

#include "burn/session/BurnOptions.h"

namespace velomar::burn {
namespace {

// A 48x writer's descriptors as page 2Ah gives them, out of order and with
// the repeat and the empty slot some drives leave in the list.
constexpr std::array<std::uint16_t, 8> kListed{1411, 8467, 7056, 0, 5645, 4234, 2822, 8467};

std::vector<std::string> Texts(const std::vector<SpeedChoice>& choices)
{
    std::vector<std::string> texts;
    for (const auto& choice : choices) {
        texts.push_back(choice.text);
    }
    return texts;
}

// The zero slot and the repeated 8467 are dropped, leaving six speeds sorted fastest first and the
// maximum last; each listed speed also carries a fixed entry, so 48x keeps index 4 (12x) and 8x
// index 3.
TEST(SpeedList, OffersTheRecordersOwnSpeedsFastestFirstThenTheMaximum)
{
    const std::vector<SpeedChoice> choices = SpeedChoicesFor(kListed);
    EXPECT_EQ(Texts(choices), (std::vector<std::string>{"48x (8467 kB/s)", "40x (7056 kB/s)", "32x (5645 kB/s)",
                                                        "24x (4234 kB/s)", "16x (2822 kB/s)", "8x (1411 kB/s)",
                                                        std::string(kSpeedTexts[kMaxSpeedIndex])}));
    EXPECT_EQ(choices.front().kbPerSecond, 8467);
    EXPECT_EQ(choices.front().fixedIndex, 4) << "48x is kept as the fastest fixed entry, 12x";
    EXPECT_EQ(choices[5].fixedIndex, 3) << "8x";
    EXPECT_EQ(choices.back(), (SpeedChoice{std::string(kSpeedTexts[kMaxSpeedIndex]), kMaxSpeedIndex, 0}));
}

// With no list, each fixed text becomes one entry whose fixedIndex is its own position and whose
// kB/s is 0.
TEST(SpeedList, ARecorderWithoutAListGetsTheFixedLadder)
{
    const std::vector<SpeedChoice> choices = SpeedChoicesFor({});
    ASSERT_EQ(choices.size(), kSpeedTexts.size());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i], (SpeedChoice{std::string(kSpeedTexts[i]), static_cast<int>(i), 0}));
    }
}

struct ChosenCase {
    const char* name;
    bool listed;
    int burnSpeed;
    int burnSpeedKb;
    std::size_t entry;
};

// A listed kB/s speed is matched first; otherwise BurnSpeed picks the fastest listed speed not
// above its multiple, so 12x and 8x both give entry 5, and a slower or out-of-range BurnSpeed
// lands on the slowest listed entry too.
TEST(SpeedList, TheSettingsPickTheEntry)
{
    const ChosenCase cases[] = {
        {"a listed kB/s speed wins", true, 0, 5645, 2},
        {"an unlisted kB/s speed falls back to BurnSpeed 8x", true, 3, 5000, 5},
        {"12x: the fastest listed speed no faster, 8x", true, 4, 0, 5},
        {"4x on a drive from 8x up: its slowest", true, 2, 0, 5},
        {"the maximum stays the maximum", true, 5, 0, 6},
        {"a BurnSpeed out of range reads as 1x", true, 17, 0, 5},
        {"the fixed ladder: BurnSpeed itself", false, 3, 0, 3},
        {"the fixed ladder ignores a kB/s speed", false, 1, 8467, 1},
        {"the fixed ladder's maximum", false, 5, 0, 5},
    };
    for (const auto& c : cases) {
        const auto choices = c.listed ? SpeedChoicesFor(kListed) : SpeedChoicesFor({});
        EXPECT_EQ(ChosenSpeed(choices, c.burnSpeed, c.burnSpeedKb), c.entry) << c.name;
    }
}

// Only multiples the list holds are accepted, so 4 is refused on this drive and 48 on the fixed
// ladder; max names the last entry.
TEST(SpeedList, CommandLineWordsNameMultiplesTheListHas)
{
    const auto listed = SpeedChoicesFor(kListed);
    EXPECT_EQ(SpeedNamed(listed, "48"), std::optional<std::size_t>(0));
    EXPECT_EQ(SpeedNamed(listed, "8"), std::optional<std::size_t>(5));
    EXPECT_EQ(SpeedNamed(listed, "max"), std::optional<std::size_t>(6));
    EXPECT_EQ(SpeedNamed(listed, "4"), std::nullopt) << "the fixed ladder's 4x is not this drive's";
    EXPECT_EQ(SpeedWords(listed), "48, 40, 32, 24, 16, 8 or max");

    const auto fixed = SpeedChoicesFor({});
    EXPECT_EQ(SpeedNamed(fixed, "12"), std::optional<std::size_t>(4));
    EXPECT_EQ(SpeedNamed(fixed, "48"), std::nullopt);
    EXPECT_EQ(SpeedWords(fixed), "1, 2, 4, 8, 12 or max");
}

// burnSpeedKb 7056 selects entry 1; choosing entry 4, 16x, stores 2822 kB/s with fixed index 4,
// and choosing the last entry stores kB/s 0 with kMaxSpeedIndex, which a page without a list then
// shows as its selected entry.
TEST(SpeedList, ThePageStoresTheRecordersSpeedAndItsFixedEntryForABurn)
{
    app::Settings settings;
    settings.burnSpeed = 1;
    settings.burnSpeedKb = 7056;
    BurnOptionsPage page(settings, {}, kListed);
    EXPECT_EQ(page.SpeedEntry(), 1u);
    EXPECT_EQ(page.choices.speedKb, 7056);
    page.ChooseSpeed(4);
    page.StoreForBurn(settings);
    EXPECT_EQ(settings.burnSpeedKb, 2822);
    EXPECT_EQ(settings.burnSpeed, 4) << "16x keeps 12x for a recorder without a list";

    page.ChooseSpeed(page.Speeds().size() - 1);
    page.StoreForBurn(settings);
    EXPECT_EQ(settings.burnSpeedKb, 0);
    EXPECT_EQ(settings.burnSpeed, kMaxSpeedIndex);

    BurnOptionsPage plain(settings, {});
    EXPECT_EQ(plain.Speeds().size(), kSpeedTexts.size());
    EXPECT_EQ(plain.SpeedEntry(), static_cast<std::size_t>(kMaxSpeedIndex));
}

}  // namespace
}  // namespace velomar::burn
