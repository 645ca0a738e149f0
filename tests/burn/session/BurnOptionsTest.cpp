/*
 * Checks the burn options page and the CD-Text form against the settings they start from and store
 * back into. The page is built from the settings and a three-flag CD-Text ability. Whether the
 * CD-Text box is enabled, checked or carries a note follows from those flags and the saved choice.
 * Leaving the page and storing for a burn each write back their own set of choices. The form cuts
 * long texts to their field without splitting a character.
 */
#include "burn/session/BurnOptions.h"
#include "burn/session/CdTextInfo.h"

#include <gtest/gtest.h>

#include "app/Texts.h"

namespace velomar::burn {
namespace {

// One row: the recorder's CD-Text ability, the saved choice, and whether the box is expected to be
// enabled, checked and to carry a note.
struct CdTextCase {
    const char* name;
    CdTextAbility ability;
    int savedChoice;
    bool enabled;
    bool checked;
    bool noted;
};

TEST(BurnOptionsPage, CdTextBoxFollowsTheRecorderAndTheDriver)
{
    const CdTextCase cases[] = {
        {"recorder on the CD-Text list", {true, false, false}, 1, true, true, false},
        {"on the list, saved off", {true, false, false}, 0, true, false, false},
        {"not on the list", {false, false, false}, 1, false, false, false},
        {"forced, not on the list: enabled but unchecked", {false, true, false}, 1, true, false, false},
        {"raw driver on a CD-Text recorder", {true, false, true}, 1, false, false, true},
        {"raw driver, not able anyway", {false, false, true}, 1, false, false, false},
    };
    for (const auto& c : cases) {
        app::Settings settings;
        settings.writeCdTextWorking = c.savedChoice;
        BurnOptionsPage page(settings, c.ability);
        EXPECT_EQ(page.CdTextEnabled(), c.enabled) << c.name;
        EXPECT_EQ(page.choices.writeCdText, c.checked) << c.name;
        EXPECT_EQ(page.CdTextNote().empty(), !c.noted) << c.name;
    }
}

TEST(BurnOptionsPage, LeavingStoresSimulateAndTheCdTextBoxOnlyWhenEnabled)
{
    app::Settings settings;
    settings.simulate = 1;
    settings.writeCdTextWorking = 1;
    // A disabled box stores 0 on leaving even though its choice was set true; simulate is stored
    // as the page holds it.
    BurnOptionsPage disabled(settings, {false, false, false});
    disabled.choices.simulate = false;
    disabled.choices.writeCdText = true;
    disabled.Leave(settings);
    EXPECT_EQ(settings.simulate, 0);
    EXPECT_EQ(settings.writeCdTextWorking, 0);

    BurnOptionsPage enabled(settings, {true, false, false});
    enabled.choices.writeCdText = true;
    enabled.Leave(settings);
    EXPECT_EQ(settings.writeCdTextWorking, 1);
}

TEST(BurnOptionsPage, BurnStoresNormalizeSimulateAndAValidSpeed)
{
    app::Settings settings;
    settings.burnSpeed = 9;
    // A saved speed of 9 does not map to a valid index, so the page starts at index 0.
    BurnOptionsPage page(settings, {});
    EXPECT_EQ(page.choices.speedIndex, 0);
    page.choices = {true, false, 4, false};
    page.StoreForBurn(settings);
    EXPECT_EQ(settings.simulate, 1);
    EXPECT_EQ(settings.normalize, 0);
    EXPECT_EQ(settings.burnSpeed, 4);
    // A negative speed index is stored as speed 0.
    page.choices.speedIndex = -1;
    page.StoreForBurn(settings);
    EXPECT_EQ(settings.burnSpeed, 0);
}

TEST(CdTextInfo, StartsFromTheSettingsAndStoresBothTextsCutToTheirField)
{
    app::Settings settings;
    settings.albumTitle = "Old Title";
    settings.albumArtist = "Old Artist";
    CdTextInfo info(settings);
    EXPECT_EQ(info.title, "Old Title");
    EXPECT_EQ(info.artist, "Old Artist");
    info.title = std::string(300, 'T');
    info.artist = std::string(258, 'a') + "\xC3\xA4";  // a two-byte character across the limit
    info.Store(settings);
    // Each field keeps at most 259 bytes. The 300 Ts become 259. The artist's 260 bytes lose the
    // whole two-byte character rather than half of it, leaving 258.
    EXPECT_EQ(settings.albumTitle, std::string(259, 'T'));
    EXPECT_EQ(settings.albumArtist, std::string(258, 'a'));
}

}  // namespace
}  // namespace velomar::burn
