/*
 * Exercises LoadSettings and SaveSettings on a settings file inside a temporary program folder,
 * writing hand-made text first where a test needs it and reading the saved text or a
 * ProfileDocument back afterwards. The tests cover the defaults a missing file yields, round
 * trips, which keys a save writes, clamping of hand-edited values, keys the program never writes,
 * long titles, line breaks, a failed write and reading by Python's configparser. Each test gets
 * its own fixture and so its own empty folder.
 */
#include "app/Settings.h"

#include "app/OptionsValues.h"
#include "app/SettingsKeys.h"
#include "platform/Profile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>

namespace velomar::app {
namespace {

// The program folder is the temporary root, with data and user folders beneath it, so every path
// the settings code derives stays inside the temporary folder.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest()
    {
        paths_.programFolder = home_.Path();
        paths_.dataFolder = home_ / "data";
        paths_.userDataFolder = home_ / "user";
    }

    // Writes raw text straight to the settings file, standing in for a file edited by hand.
    void WriteSettings(const std::string& text) { test::WriteFile(paths_.SettingsFile(), text); }
    std::string SavedText() const { return test::ReadFile(paths_.SettingsFile()); }

    test::TempFolder home_;
    platform::AppPaths paths_;
};

TEST_F(SettingsTest, MissingFileGivesTheTableDefaultsNotTheBuiltInValues)
{
    // Simulation is on in the built-in values and off in the table: loading
    // without a file must take the table's.
    ASSERT_EQ(BuiltinSettings(paths_).simulate, 1);
    const Settings loaded = LoadSettings(paths_);
    EXPECT_EQ(loaded.simulate, 0);
    // The defaults that are paths follow the program's folders.
    EXPECT_EQ(loaded.language, paths_.LanguageFolder() / "lang_eng.ini");
    // Appending an empty name gives the folder a trailing separator, so the loaded tempDir is
    // expected to end in one.
    EXPECT_EQ(loaded.tempDir, paths_.DefaultTempFolder() / "");
    EXPECT_TRUE(std::filesystem::is_directory(paths_.DefaultTempFolder()));
    EXPECT_FALSE(std::filesystem::exists(paths_.SettingsFile()));
}

TEST_F(SettingsTest, DefaultsReadBackAsTheyWereSaved)
{
    Settings defaults = LoadSettings(paths_);
    ASSERT_TRUE(SaveSettings(defaults, paths_));
    const std::string first = SavedText();
    Settings readBack = LoadSettings(paths_);
    // The second save starts from what was read back, so equal text means nothing changes across a
    // load and a save.
    ASSERT_TRUE(SaveSettings(readBack, paths_));
    EXPECT_EQ(SavedText(), first);
}

TEST_F(SettingsTest, FirstSaveWritesEverySavedKeyAndNoOther)
{
    Settings settings = LoadSettings(paths_);
    ASSERT_TRUE(SaveSettings(settings, paths_));

    const auto file = platform::ProfileDocument::Load(paths_.SettingsFile());
    // Each listed key must be present exactly when it is marked saved, so unsaved keys never
    // appear in a first save.
    for (const auto& key : SettingKeys()) {
        EXPECT_EQ(file.HasKey(key.section, key.key), key.saved) << key.section << "/" << key.key;
    }
    EXPECT_EQ(file.String("MISC", "MP3DecoderWatchDog", ""), "409600");
}

TEST_F(SettingsTest, ClampsApplyToHandEditedValues)
{
    WriteSettings(
        "[Window]\nwidth=0\nheight=-3\nx=-20\ny=15\n"
        "[MISC]\nMP3DecoderWatchDog=1000\nRetryTimes=0\n"
        "[GENERAL]\nbSimulate=yes\nBurnSpeed=4\n");
    Settings settings = LoadSettings(paths_);
    // Width 0 and height -3 give 800 and 520, x of -20 gives 0, y of 15 stays, a watchdog of 1000
    // gives 409600 and a retry count of 0 gives 5.
    EXPECT_EQ(settings.windowWidth, 800);
    EXPECT_EQ(settings.windowHeight, 520);
    EXPECT_EQ(settings.windowX, 0);
    EXPECT_EQ(settings.windowY, 15);
    EXPECT_EQ(settings.mp3DecoderWatchDog, 409600);
    EXPECT_EQ(settings.retryTimes, 5);
    EXPECT_EQ(settings.simulate, 0) << "a value that is not a number reads as 0";
    EXPECT_EQ(settings.burnSpeed, 4);

    ASSERT_TRUE(SaveSettings(settings, paths_));
    const auto file = platform::ProfileDocument::Load(paths_.SettingsFile());
    EXPECT_EQ(file.String("MISC", "MP3DecoderWatchDog", ""), "409600");
    EXPECT_EQ(file.String("Window", "width", ""), "800");
}

// The options dialog takes a ratio from 1 to 100 and a port from 1 to
// 65535; a hand-edited file is held to the same, so no gain can clip.
TEST_F(SettingsTest, RatiosAndThePortHoldTheOptionsDialogsRanges)
{
    WriteSettings(
        "[GENERAL]\nnormalizeRatio=2147483647\nmaxRatio=-5\nminRatio=0\n"
        "[CDDB]\nProxyPort=99999\n");
    const Settings settings = LoadSettings(paths_);
    // 2147483647 falls to 100, -5 and 0 rise to 1 and 99999 falls to 65535; with both edges at 1
    // the lower edge is not above the upper one.
    EXPECT_EQ(settings.normalizeRatio, 100);
    EXPECT_EQ(settings.maxRatio, 1);
    EXPECT_EQ(settings.minRatio, 1);
    EXPECT_EQ(settings.cddbProxyPort, 65535);
    EXPECT_FALSE(CheckOptionsValues(settings).has_value()) << "what is loaded, the dialog accepts";
}

TEST_F(SettingsTest, KeysTheProgramNeverWritesKeepTheirHandEditedValues)
{
    WriteSettings(
        "; my settings\n[MISC]\nRetryTimes=9\nHelpFile=/opt/help/mine.html\nFavourite=blue\n"
        "[Custom]\nkeep=me\n");
    Settings settings = LoadSettings(paths_);
    EXPECT_EQ(settings.retryTimes, 9);
    // These in-memory changes must not reach the file, which keeps 9 and the hand-written help
    // file.
    settings.retryTimes = 3;
    settings.helpFile = "/elsewhere.html";
    ASSERT_TRUE(SaveSettings(settings, paths_));

    const auto text = SavedText();
    // The comment line, the unknown key Favourite and the whole Custom section are kept as well.
    EXPECT_NE(text.find("; my settings"), std::string::npos);
    const auto file = platform::ProfileDocument::Load(paths_.SettingsFile());
    EXPECT_EQ(file.Int("MISC", "RetryTimes", 0), 9);
    EXPECT_EQ(file.String("MISC", "HelpFile", ""), "/opt/help/mine.html");
    EXPECT_EQ(file.String("MISC", "Favourite", ""), "blue");
    EXPECT_EQ(file.String("Custom", "keep", ""), "me");
}

TEST_F(SettingsTest, TheCdTextChoiceOfTheBurnDialogIsWhatGetsSaved)
{
    Settings settings = LoadSettings(paths_);
    ASSERT_EQ(settings.writeCdTextWorking, 0);
    settings.writeCdTextWorking = 1;
    ASSERT_TRUE(SaveSettings(settings, paths_));
    // SaveSettings copies the burn dialog's choice into writeCdText of the settings it is given,
    // and both values read back from the file.
    EXPECT_EQ(settings.writeCdText, 1);
    EXPECT_EQ(LoadSettings(paths_).writeCdText, 1);
    EXPECT_EQ(LoadSettings(paths_).writeCdTextWorking, 1);
}

TEST_F(SettingsTest, TitlesAreCutAtACharacterBoundaryAndPathsNeverCut)
{
    std::string longTitle;
    for (int i = 0; i < 200; ++i) {
        longTitle += "\xC3\xA4";  // a two-byte character, so byte 259 falls inside one
    }
    const std::string longPath = "/music/" + std::string(600, 'p') + "/";
    WriteSettings("[MISC]\nAlbumTitle=" + longTitle + "\n[GENERAL]\nSourcePath=" + longPath + "\n");

    const Settings settings = LoadSettings(paths_);
    // The 400-byte title is cut to 258 bytes, the 129 whole characters before the one that byte
    // 259 would split; the 608-byte path is kept whole.
    EXPECT_EQ(settings.albumTitle.size(), 258U);
    EXPECT_EQ(settings.albumTitle, longTitle.substr(0, 258));
    EXPECT_EQ(settings.sourcePath.string(), longPath);
}

TEST_F(SettingsTest, AValueWithALineBreakCannotAddKeysOfItsOwn)
{
    Settings settings = LoadSettings(paths_);
    settings.albumTitle = "Live\n[GENERAL]\nbSimulate=1";
    ASSERT_TRUE(SaveSettings(settings, paths_));
    const Settings reloaded = LoadSettings(paths_);
    // After reloading, bSimulate keeps its default 0 and the title holds no line break, so the
    // text inside the title added no key.
    EXPECT_EQ(reloaded.simulate, 0);
    EXPECT_EQ(reloaded.albumTitle.find('\n'), std::string::npos);
}

TEST_F(SettingsTest, AFailedWriteLosesNothingThatWasThere)
{
    WriteSettings("; hand-made\n[GENERAL]\nBurnSpeed=3\n");
    const auto before = SavedText();
    Settings settings = LoadSettings(paths_);
    settings.burnSpeed = 5;
    {
        // A disk that fills up half-way through the new file: even root is
        // held to the file size limit.
        test::FileSizeLimit limit(16);
        // The limit applies only inside this block and is lifted again before the checks below.
        EXPECT_FALSE(SaveSettings(settings, paths_));
    }
    EXPECT_EQ(SavedText(), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(paths_.programFolder),
                            std::filesystem::directory_iterator()),
              1 + 1)  // the settings file and the user data folder made by loading
        << "no temporary file is left behind";
}

// An independent reader must see what we wrote: Python's configparser.
TEST_F(SettingsTest, WrittenFileReadsTheSameInAnIndependentIniReader)
{
    Settings settings = LoadSettings(paths_);
    settings.albumTitle = "Songs; and \"quotes\" = fine";
    settings.windowX = 42;
    settings.cddbEmail = "me@example.org";
    ASSERT_TRUE(SaveSettings(settings, paths_));

    // interpolation=None keeps percent signs in values literal and strict=False tolerates repeated
    // sections or keys; the script prints five values, one per line.
    const std::string script =
        "import configparser,sys\n"
        "c=configparser.ConfigParser(interpolation=None,strict=False)\n"
        "c.read(sys.argv[1],encoding='utf-8')\n"
        "print(c['Window']['x']);print(c['MISC']['AlbumTitle']);print(c['CDDB']['Email']);"
        "print(c['MISC']['MP3DecoderWatchDog']);print(c['GENERAL']['bSimulate'])\n";
    test::WriteFile(home_ / "read.py", script);
    const std::string command = "python3 " + (home_ / "read.py").string() + " " + paths_.SettingsFile().string();
    // pclose is the deleter, so the pipe is closed on every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        FAIL() << "python3 cannot be started";
    }
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        output += buffer;
    }
    // The semicolon, quotes and equals sign in the title come through unchanged, as do the
    // watchdog default 409600 and simulation off.
    EXPECT_EQ(output, "42\nSongs; and \"quotes\" = fine\nme@example.org\n409600\n0\n");
}

}  // namespace
}  // namespace velomar::app
