/*
 * Checks that LanguageAbbreviation turns a locale name into a three-letter code and that
 * RecordSystemLanguage writes that code into the device file. C, POSIX, an empty name and an
 * unknown locale all give ENU, de_BE falls back to the plain German DEU, and the codeset and the
 * @euro modifier do not change the result.
 */
#include "app/SystemLanguage.h"

#include "platform/Profile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velomar::app {
namespace {

struct LocaleCase {
    const char* locale;
    const char* abbreviation;
};

class LanguageAbbreviationTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageAbbreviationTest, FollowsTheLanguageAndCountry)
{
    EXPECT_EQ(LanguageAbbreviation(GetParam().locale), GetParam().abbreviation);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageAbbreviationTest,
                         ::testing::Values(LocaleCase{"en_US.UTF-8", "ENU"}, LocaleCase{"de_DE.UTF-8", "DEU"},
                                           LocaleCase{"fr_FR", "FRA"}, LocaleCase{"en_GB.UTF-8", "ENG"},
                                           LocaleCase{"de_AT.UTF-8@euro", "DEA"}, LocaleCase{"pt_BR", "PTB"},
                                           LocaleCase{"de_BE.UTF-8", "DEU"}, LocaleCase{"nl", "NLD"},
                                           LocaleCase{"C", "ENU"}, LocaleCase{"POSIX", "ENU"},
                                           LocaleCase{"", "ENU"}, LocaleCase{"xx_YY", "ENU"}));

TEST(SystemLanguage, IsRecordedInTheDeviceFileKeepingItsOtherEntries)
{
    test::TempFolder home;
    platform::AppPaths paths{home.Path(), home.Path(), home.Path()};
    test::WriteFile(paths.DeviceFile(), "[Device]\nCount=1\n");
    // LC_ALL overrides the other locale variables, so the code recorded is the one for de_CH.
    setenv("LC_ALL", "de_CH.UTF-8", 1);
    ASSERT_TRUE(RecordSystemLanguage(paths));
    unsetenv("LC_ALL");
    EXPECT_EQ(platform::ReadProfileString(paths.DeviceFile(), "Language", "LangID", "", 250), "DES");
    // The existing Count entry must survive the write.
    EXPECT_EQ(platform::ReadProfileInt(paths.DeviceFile(), "Device", "Count", 0), 1);
}

}  // namespace
}  // namespace velomar::app
