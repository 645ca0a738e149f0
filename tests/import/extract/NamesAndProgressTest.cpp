// File names and the progress window's texts, case by case.
#include <gtest/gtest.h>

#include "import/extract/ExtractFolder.h"
#include "import/extract/ExtractProgress.h"
#include "import/extract/TrackFileNames.h"

namespace velomar::import::test {
namespace {

TEST(TrackFileNames, ReplaceTheNineCharactersAndControlsWithTheSetting)
{
    // Each case gives a title, the replacement setting and the file name expected when the title
    // is the fifth track (index 4).
    struct Case {
        const char* title;
        const char* replacement;
        const char* file;
    };
    const Case cases[] = {
        {"AC/DC: Live?", "_", "AC_DC_ Live_.wav"},
        {"a*b:c?d\"e|f/g\\h<i>j", "_", "a_b_c_d_e_f_g_h_i_j.wav"},
        {"a*b", "", "ab.wav"},
        {"a*b", "--", "a--b.wav"},
        {"a/b", "/x", "axb.wav"},  // the replacement cannot hold a slash either
        {"new\nline\x7F", "_", "new_line_.wav"},
        {"  spaced  ", "_", "  spaced  .wav"},
        {"", "_", "Track 05.wav"},
        {"???", "", "Track 05.wav"},
    };
    // A fresh TrackFileNames per case, so no earlier name can force a counter; the 255-byte limit
    // leaves every case uncut.
    for (const Case& c : cases) {
        TrackFileNames names(c.replacement, 255);
        EXPECT_EQ(names.Next(c.title, 4), c.file) << c.title;
    }
}

// The "(n)" counter skips any name already given, even one a title took by itself.
TEST(TrackFileNames, RepeatedNamesCountUpAndNeverMeetAnEarlierName)
{
    TrackFileNames names("_", 255);
    EXPECT_EQ(names.Next("Intro", 0), "Intro.wav");
    EXPECT_EQ(names.Next("Intro", 1), "Intro (2).wav");
    // "Intro (3)" is taken as it stands, so the fourth "Intro" passes (3) and gets (4).
    EXPECT_EQ(names.Next("Intro (3)", 2), "Intro (3).wav");
    EXPECT_EQ(names.Next("Intro", 3), "Intro (4).wav");
    // A fallback name and a title equal to it collide like any two titles.
    EXPECT_EQ(names.Next("", 4), "Track 05.wav");
    EXPECT_EQ(names.Next("Track 05", 5), "Track 05 (2).wav");
}

TEST(TrackFileNames, CutAtACharacterBoundaryLeavingRoomForTheEnding)
{
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    std::string title;
    for (int i = 0; i < 10; ++i) {
        title += euro;
    }
    // 20 bytes minus ".wav" leaves 16; whole three-byte characters fit five times (15 bytes),
    // never a split sequence.
    TrackFileNames names("_", 20);
    const std::string first = names.Next(title, 0);
    EXPECT_EQ(first, euro + euro + euro + euro + euro + ".wav");  // 15 of the 16 bytes before ".wav"
    const std::string second = names.Next(title, 1);
    // The second name meets the first, so " (2).wav" takes 8 bytes and leaves 12: four characters.
    EXPECT_EQ(second, euro + euro + euro + euro + " (2).wav");
    EXPECT_LE(second.size(), 20u);
}

TEST(DiscFolder, KeyInUpperCaseHexadecimalWithoutLeadingZeros)
{
    EXPECT_EQ(DiscFolder("/tmp/v", 0x3A51F2), std::filesystem::path("/tmp/v/DISC#3A51F2"));
    EXPECT_EQ(DiscFolder("/tmp/v", 0xC0C67), std::filesystem::path("/tmp/v/DISC#C0C67"));
    // All 32 bits of the key print, eight digits.
    EXPECT_EQ(DiscFolder("/tmp/v", 0xFFFFFFFF), std::filesystem::path("/tmp/v/DISC#FFFFFFFF"));
}

TEST(FreeBytes, AskOfTheNearestExistingFolder)
{
    const auto here = FreeBytes(std::filesystem::temp_directory_path());
    ASSERT_TRUE(here.has_value());
    // The folder does not exist, yet an answer comes from the nearest folder above it that does.
    const auto below = FreeBytes(std::filesystem::temp_directory_path() / "no" / "such" / "folder");
    ASSERT_TRUE(below.has_value());
    EXPECT_GT(*below, 0u);
}

// A folder named longer than the system takes is answered at once: walking
// up such a name one folder at a time took time in the square of its length.
TEST(FreeBytes, AFolderNameLongerThanTheSystemTakesHasNoAnswer)
{
    // 100000 "/a" levels add 200000 bytes to the path.
    std::string deep = std::filesystem::temp_directory_path().string();
    for (int level = 0; level < 100000; ++level) {
        deep += "/a";
    }
    EXPECT_FALSE(FreeBytes(deep).has_value());
}

TEST(ExtractProgress, TextsOfTheWindowInSixtyFourBits)
{
    struct Case {
        int perMille;
        std::int64_t elapsed;
        const char* elapsedText;
        const char* estimatedText;
        int bar;
        const char* barText;
    };
    // Estimated time is elapsed × 1000 / perMille, cut to whole seconds: 1999 ms at 5‰ gives
    // 399800 ms, 399 s, "06:39". Minutes never roll into hours (3723 s is "62:03"); at 0‰ no
    // estimate is shown. The bar is perMille / 10 cut down, so 999 gives 99 while its text reads
    // "99.9%".
    const Case cases[] = {
        {0, 0, "00:00", "", 0, "0.0%"},
        {5, 1999, "00:01", "06:39", 0, "0.5%"},
        {500, 90'000, "01:30", "03:00", 50, "50.0%"},
        {1000, 3'723'000, "62:03", "62:03", 100, "100.0%"},
        // Elapsed times whose product with 1000 leaves 32 bits.
        {1, 3'000'000, "50:00", "50000:00", 0, "0.1%"},
        {999, 4'000'000'000, "66666:40", "66733:24", 99, "99.9%"},
    };
    for (const Case& c : cases) {
        const auto texts = ProgressTexts(c.perMille, c.elapsed);
        EXPECT_EQ(texts.elapsed, c.elapsedText) << c.perMille;
        EXPECT_EQ(texts.estimated, c.estimatedText) << c.perMille;
        EXPECT_EQ(texts.barPosition, c.bar) << c.perMille;
        EXPECT_EQ(texts.barText, c.barText) << c.perMille;
    }
}

// 3'000'000 × 1000 is past 32 bits, yet the answer is 750; 10 of 240 cuts 41.67 to 41; no items at
// all counts as done.
TEST(ExtractProgress, PerMilleOfLargeCountsDoesNotWrap)
{
    EXPECT_EQ(PerMille(3'000'000, 4'000'000), 750);
    EXPECT_EQ(PerMille(10, 240), 41);
    EXPECT_EQ(PerMille(0, 0), 1000);
}

}  // namespace
}  // namespace velomar::import::test
