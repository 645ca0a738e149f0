// The recorder model lists: the shipped file, the line format users extend,
// and FindModel's search.
#include <gtest/gtest.h>

#include <string>

#include "app/Texts.h"
#include "drive/discovery/ChosenDriver.h"
#include "drive/discovery/RecorderModels.h"
#include "platform/AppPaths.h"
#include "support/TempFolder.h"

namespace velomar::drive::discovery {
namespace {

using test::TempFolder;
using test::WriteFile;

std::filesystem::path ShippedList()
{
    // The list shipped in the source tree's data folder under the name kRecorderModelsFile.
    return std::filesystem::path(VELOMAR_SOURCE_ROOT) / "data" / kRecorderModelsFile;
}

RecorderModels ShippedModels()
{
    RecorderModels models;
    // AddLines returns one problem per refused line. The streamed message is evaluated only when
    // the expectation fails, so front() is read only on a non-empty list.
    const auto problems = models.AddLines(test::ReadFile(ShippedList()));
    EXPECT_TRUE(problems.empty()) << "line " << problems.front().line << ": " << problems.front().reason;
    return models;
}

// One product string as the drive reports it, with the driver kind and CD-Text flag that FindModel
// must give for it.
struct FindCase {
    const char* product;  // as the drive reports it
    DriverKind kind;
    bool cdText;
};

class FindModelTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindModelTest, ChoosesTheDriverOfTheFirstListThatNamesTheProduct)
{
    const RecorderModels models = ShippedModels();
    const ModelMatch match = models.FindModel(GetParam().product);
    EXPECT_EQ(match.kind, GetParam().kind);
    EXPECT_EQ(match.cdText, GetParam().cdText);
}

// Trailing blanks are ignored: "CRW1232" matches with or without its padding to 16, and "CD-RW
// RW8433E  " matches with its two inner blanks kept. A product named in no list falls back to Mmc
// without CD-Text, and so does the empty string.
INSTANTIATE_TEST_SUITE_P(
    ShippedLists, FindModelTest,
    ::testing::Values(
        FindCase{"CRW1232         ", DriverKind::Mmc, true},  // blank-padded to 16
        FindCase{"CRW1232", DriverKind::Mmc, true}, FindCase{"CD-RW  RW8433E  ", DriverKind::Mmc, true},
        FindCase{"LTR-16101B", DriverKind::Mmc, true}, FindCase{"CD-R   PX-W1610A", DriverKind::Mmc, true},
        FindCase{"CRW2100E        ", DriverKind::Mmc, false}, FindCase{"CRW2100EZ", DriverKind::Mmc, false},
        FindCase{"CD-R/RW MP7083A ", DriverKind::Mmc, false},
        FindCase{"CELERUS         ", DriverKind::Raw, false},
        FindCase{"CD-R/RW 16X10X40", DriverKind::Raw, false},
        FindCase{"CW028D CD-R/RW", DriverKind::Raw, false},
        // Blanks inside count, case counts, and a prefix is no match.
        FindCase{"CD-RW RW8433E", DriverKind::Mmc, false}, FindCase{"crw1232", DriverKind::Mmc, false},
        FindCase{"CRW123", DriverKind::Mmc, false}, FindCase{"  CRW1232", DriverKind::Mmc, false},
        FindCase{"DVD-RAM GH22NS50", DriverKind::Mmc, false}, FindCase{"", DriverKind::Mmc, false}));

// The lines put the same names into several lists, with raw written before mmc. FindModel still
// takes the mmc list over raw, and a name in the cdtext list also reads as Mmc with cdText set.
// RAWMMC has no cdtext line, so it gets no CD-Text.
TEST(RecorderModelsTest, ListsAreSearchedInTheirOrderWhateverTheOrderOfTheLines)
{
    RecorderModels models;
    EXPECT_TRUE(
        models.AddLines("raw \"BOTH\"\nmmc \"BOTH\"\nraw \"RAWMMC\"\nmmc \"RAWMMC\"\ncdtext \"BOTH\"\n")
            .empty());
    EXPECT_EQ(models.FindModel("BOTH").kind, DriverKind::Mmc);
    EXPECT_TRUE(models.FindModel("BOTH").cdText);
    EXPECT_EQ(models.FindModel("RAWMMC").kind, DriverKind::Mmc);
    EXPECT_FALSE(models.FindModel("RAWMMC").cdText);
}

struct LineCase {
    const char* line;
    const char* product;  // empty: the line is refused
};

class ModelLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ModelLineTest, ReadsAModelOrNamesTheLine)
{
    RecorderModels models;
    const std::string text =
        std::string("# first line\ncdtext \"BEFORE\"\n") + GetParam().line + "\nraw \"AFTER\"\n";
    const auto problems = models.AddLines(text);
    // An accepted line adds exactly one name to the mmc list, with blanks around the name inside
    // the quotes trimmed.
    if (*GetParam().product != '\0') {
        EXPECT_TRUE(problems.empty()) << problems.front().reason;
        ASSERT_EQ(models.Models(ModelList::Mmc).size(), 1u);
        EXPECT_EQ(models.Models(ModelList::Mmc)[0], GetParam().product);
    } else {
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].line, 3u);
        EXPECT_FALSE(problems[0].reason.empty());
        EXPECT_TRUE(models.Models(ModelList::Mmc).empty());
    }
    // A bad line loses nothing around it.
    EXPECT_EQ(models.Models(ModelList::CdTextCapable), std::vector<std::string>{"BEFORE"});
    EXPECT_EQ(models.Models(ModelList::RawMode), std::vector<std::string>{"AFTER"});
}

// Accepted: leading blanks, a tab between keyword and name, blanks inside the quotes after the
// name, a trailing # comment and a trailing carriage return. A 16-character name passes and a
// 17-character one is refused. Also refused: an empty or blank name, a missing or unclosed quote,
// text after the name, an upper-case or unknown keyword, a keyword or name on its own, a tab
// inside the name and bytes above 0x7F.
INSTANTIATE_TEST_SUITE_P(
    Lines, ModelLineTest,
    ::testing::Values(LineCase{"mmc \"CD-R   PX-W1610A\"", "CD-R   PX-W1610A"},
                      LineCase{"  mmc\t\"X  \"   # padded as drives send it", "X"},
                      LineCase{"mmc \"1234567890123456\"\r", "1234567890123456"},
                      LineCase{"mmc \"12345678901234567\"", ""},  // longer than INQUIRY's field
                      LineCase{"mmc \"\"", ""}, LineCase{"mmc \"   \"", ""}, LineCase{"mmc CRW1232", ""},
                      LineCase{"mmc \"CRW1232", ""}, LineCase{"mmc \"A\" B", ""}, LineCase{"MMC \"A\"", ""},
                      LineCase{"burnproof \"A\"", ""}, LineCase{"mmc", ""}, LineCase{"\"A\"", ""},
                      LineCase{"mmc \"A\tB\"", ""}, LineCase{"mmc \"caf\xC3\xA9\"", ""}));

TEST(RecorderModelsTest, TheUsersFileAddsToTheShippedListAndBadLinesAreReported)
{
    TempFolder data;
    TempFolder program;
    WriteFile(data / std::string(kRecorderModelsFile), "raw \"OLD DRIVE\"\n");
    WriteFile(program / std::string(kRecorderModelsFile), "cdtext \"NEW DRIVE\"\n\nbogus line\n");
    platform::AppPaths paths{program.Path(), data.Path(), program.Path()};

    std::vector<std::string> problems;
    const RecorderModels models = LoadRecorderModels(paths, problems);
    EXPECT_EQ(models.FindModel("OLD DRIVE").kind, DriverKind::Raw);
    EXPECT_TRUE(models.FindModel("NEW DRIVE").cdText);
    ASSERT_EQ(problems.size(), 1u);
    const std::string expected =
        app::LangFormat(app::kTextBadModelLine, {(program / std::string(kRecorderModelsFile)).string(), std::int64_t{3}});
    EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0];
}

// The shipped list is looked for in a folder that does not exist. The one problem names the full
// path looked for, and CELERUS, which the shipped list gives Raw, falls back to Mmc.
TEST(RecorderModelsTest, AMissingShippedListIsReportedAndEveryRecorderGetsTheMmcDriver)
{
    TempFolder data;
    platform::AppPaths paths{data.Path(), data.Path() / "absent", data.Path()};
    std::vector<std::string> problems;
    const RecorderModels models = LoadRecorderModels(paths, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find((data.Path() / "absent" / std::string(kRecorderModelsFile)).string()),
              std::string::npos);
    EXPECT_EQ(models.FindModel("CELERUS").kind, DriverKind::Mmc);
}

// What the recorder's feature 002Eh says: nothing (no feature list), SAO
// with or without R-W, or raw alone.
const std::optional<mmc::MasteringFeature> kNoFeature;
const std::optional<mmc::MasteringFeature> kSao = mmc::MasteringFeature{false, true, true, false};
const std::optional<mmc::MasteringFeature> kSaoRw = mmc::MasteringFeature{true, true, true, true};
const std::optional<mmc::MasteringFeature> kRawOnly = mmc::MasteringFeature{false, false, true, true};

// driverSetting is the writer mode: 0 is Auto Detect, and the cases below show 1 forcing Mmc and 2
// forcing Raw. feature is the drive's read 002Eh answer, empty when there was none.
struct ChooseCase {
    int driverSetting;
    const char* product;
    std::optional<mmc::MasteringFeature> feature;
    ChosenDriver expected;
};

class ChooseDriverTest : public ::testing::TestWithParam<ChooseCase> {};

TEST_P(ChooseDriverTest, FollowsTheWriterModeThenTheListsAndTheFeature)
{
    const RecorderModels models = ShippedModels();
    const ChooseCase& c = GetParam();
    EXPECT_EQ(ChooseDriver(c.driverSetting, c.product, models, c.feature), c.expected);
}

// When the mode forces a kind, cdText still follows the lists and the feature: mode 1 with
// kRawOnly keeps CD-Text, and mode 2 with CRW1232 keeps the cdtext list's flag. The feature adds
// CD-Text without changing a listed kind, so CRW2100E gains CD-Text from kSaoRw and CELERUS stays
// Raw.
INSTANTIATE_TEST_SUITE_P(Modes, ChooseDriverTest,
                         ::testing::Values(ChooseCase{0, "CELERUS", kNoFeature, {DriverKind::Raw, false}},
                                           ChooseCase{0, "CRW1232", kNoFeature, {DriverKind::Mmc, true}},
                                           ChooseCase{0, "UNKNOWN", kNoFeature, {DriverKind::Mmc, false}},
                                           ChooseCase{0, "UNKNOWN", kSao, {DriverKind::Mmc, false}},
                                           // The drive's own feature list counts as the CD-Text list.
                                           ChooseCase{0, "UNKNOWN", kSaoRw, {DriverKind::Mmc, true}},
                                           ChooseCase{0, "CRW2100E", kSaoRw, {DriverKind::Mmc, true}},
                                           ChooseCase{0, "CELERUS", kSaoRw, {DriverKind::Raw, true}},
                                           // Raw without session-at-once: only the raw driver can write.
                                           ChooseCase{0, "UNKNOWN", kRawOnly, {DriverKind::Raw, true}},
                                           ChooseCase{0, "CRW1232", kRawOnly, {DriverKind::Raw, true}},
                                           // The writer mode wins over the lists and the feature.
                                           ChooseCase{1, "UNKNOWN", kRawOnly, {DriverKind::Mmc, true}},
                                           ChooseCase{2, "CRW1232", kNoFeature, {DriverKind::Raw, true}},
                                           ChooseCase{2, "UNKNOWN", kNoFeature, {DriverKind::Raw, false}},
                                           ChooseCase{1, "CELERUS", kNoFeature, {DriverKind::Mmc, false}},
                                           // Out of range reads as Auto Detect.
                                           ChooseCase{3, "CELERUS", kNoFeature, {DriverKind::Raw, false}},
                                           ChooseCase{-1, "CELERUS", kNoFeature, {DriverKind::Raw, false}}));

// ValidDriverSetting turns -1 and 3 into Auto Detect's 0 and keeps 2, matching ChooseDriver's
// out-of-range cases above.
TEST(WriterModeSetting, OutOfRangeIsAutoDetect)
{
    EXPECT_EQ(ValidDriverSetting(-1), 0);
    EXPECT_EQ(ValidDriverSetting(3), 0);
    EXPECT_EQ(ValidDriverSetting(2), 2);
}

}  // namespace
}  // namespace velomar::drive::discovery
