// A CUE sheet as velomar-cli's source: a whole disc in one FLAC file with a
// hidden track, a pre-gap of 3.5 s, two ISRCs, a catalog number and CD-Text
// burns onto the image recorder (cue-sheet and raw mode) with the original's
// table of contents, read back by cd-info and by `toc`; its audio is the
// FLAC's to the byte, and `toc` shows the catalog number and the ISRCs
// that READ SUB-CHANNEL reports; `play` plays each track's stretch; a faulty sheet is
// refused by `info` and `burn` with its line, and nothing is burned.
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// 60 s: a 10 s hidden track, then tracks at 10 s, 28.49 s (INDEX 00 at
// 25 s: 3 s and 37 sectors of pre-gap) and 45 s.
constexpr const char* kSheet =
    "REM GENRE \"Jazz\"\n"
    "CATALOG 0724384260928\n"
    "PERFORMER \"Die Künstlerin\"\n"
    "TITLE \"Ein Album\"\n"
    "FILE \"whole.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"Erster\"\n"
    "    ISRC GBAYE9900001\n"
    "    INDEX 00 00:00:00\n"
    "    INDEX 01 00:10:00\n"
    "  TRACK 02 AUDIO\n"
    "    TITLE \"Zweiter\"\n"
    "    ISRC GBAYE9900002\n"
    "    FLAGS DCP\n"
    "    INDEX 00 00:25:00\n"
    "    INDEX 01 00:28:37\n"
    "    INDEX 02 00:35:00\n"
    "  TRACK 03 AUDIO\n"
    "    TITLE \"Dritter\"\n"
    "    INDEX 01 00:45:00\n";

class CueSheetSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"sox", "flac", "cd-info"}) {
            if (RunProgram(std::string("command -v ") + tool + " >/dev/null").exitCode != 0) {
                FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
            }
        }
        // Noise, so that every sector differs from every other.
        const auto made = RunProgram("sox -n -r 44100 -c 2 -b 16 " + Quoted("whole.wav") +
                                         " synth 60 whitenoise vol 0.3 && sox " + Quoted("whole.wav") + " -t raw " +
                                         Quoted("whole.raw") + " && flac -s -f " + Quoted("whole.wav") + " -o " +
                                         Quoted("whole.flac"),
                                     true);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        WriteFile(folder_ / "disc.cue", kSheet);
    }

    std::string Quoted(const std::string& name) const { return ShellQuoted((folder_ / name).string()); }

    ProgramResult Cli(const std::string& args) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + Quoted("home") + " " + args, true);
    }

    TempFolder folder_;
};

TEST_F(CueSheetSources, AWholeDiscSheetBurnsAsTheOriginalInBothModes)
{
    for (const char* driver : {"mmc", "raw"}) {
        const std::string image = std::string("disc-") + driver;
        const auto burned = Cli("burn --image " + Quoted(image) + " --driver " + driver +
                                " --no-normalize --cdtext " + Quoted("disc.cue"));
        ASSERT_EQ(burned.exitCode, 0) << driver << ": " << burned.output;
        EXPECT_TRUE(ReadFile(folder_ / (image + ".bin")) == ReadFile(folder_ / "whole.raw"))
            << driver << ": the disc's audio is the FLAC's, byte for byte, hidden track and pre-gaps included";

        const auto info = RunProgram("cd-info --no-device-info --no-cddb --cue-file " + Quoted(image + ".cue"), true);
        EXPECT_EQ(CdInfoAudioStarts(info.output), (std::vector<std::int64_t>{750, 2137, 3375})) << info.output;
        EXPECT_NE(info.output.find("0724384260928"), std::string::npos) << driver << ": MCN\n" << info.output;
        if (std::string(driver) == "mmc") {
            // CD-Text is written in the lead-in by the cue-sheet driver only.
            for (const char* text : {"TITLE: Ein Album", "PERFORMER: Die Künstlerin", "TITLE: Zweiter"}) {
                EXPECT_NE(info.output.find(text), std::string::npos) << text << "\n" << info.output;
            }
        }
        const std::string cue = ReadFile(folder_ / (image + ".cue"));
        for (const char* line : {"ISRC GBAYE9900001", "ISRC GBAYE9900002", "INDEX 00 00:25:00", "INDEX 01 00:28:37",
                                 "INDEX 02 00:35:00", "INDEX 01 00:45:00", "FLAGS DCP"}) {
            EXPECT_NE(cue.find(line), std::string::npos) << driver << ": " << line << "\n" << cue;
        }

        const auto toc = Cli("toc --image " + Quoted(image + ".cue"));
        ASSERT_EQ(toc.exitCode, 0) << toc.output;
        for (const char* line : {"Track  1  LBA     750  MSF 00:12:00  audio  ISRC GBAYE9900001",
                                 "Track  2  LBA    2137  MSF 00:30:37  audio  ISRC GBAYE9900002",
                                 "Track  3  LBA    3375  MSF 00:47:00  audio\n", "Lead-out  LBA    4500",
                                 "Catalog number: 0724384260928"}) {
            EXPECT_NE(toc.output.find(line), std::string::npos) << line << "\n" << toc.output;
        }
    }
}

TEST_F(CueSheetSources, PlayAndInfoTakeEachTracksStretch)
{
    const auto played = Cli("play --no-normalize --to " + Quoted("played.wav") + " " + Quoted("disc.cue"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string wav = ReadFile(folder_ / "played.wav");
    ASSERT_GT(wav.size(), 44U);
    EXPECT_TRUE(wav.substr(44) == ReadFile(folder_ / "whole.raw")) << "the three stretches run back to back";

    const auto info = Cli("info " + Quoted("disc.cue"));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    for (const char* line : {"playlist of 3 entries", "Title:       Erster", "Title:       Zweiter",
                             "Artist:      Die Künstlerin", "Album:       Ein Album", "CD bytes:    4410000",
                             "CD bytes:    3528000", "CD bytes:    2646000"}) {
        EXPECT_NE(info.output.find(line), std::string::npos) << line << "\n" << info.output;
    }
}

TEST_F(CueSheetSources, AFaultySheetIsRefusedWithItsLineAndNothingIsBurned)
{
    std::string sheet = kSheet;
    sheet.replace(sheet.find("00:45:00"), 8, "01:45:00");
    WriteFile(folder_ / "bad.cue", sheet);
    const auto info = Cli("info " + Quoted("bad.cue"));
    EXPECT_NE(info.exitCode, 0);
    EXPECT_NE(info.output.find("bad.cue, line 20: INDEX 1 lies past the end of"), std::string::npos) << info.output;
    const auto burned = Cli("burn --image " + Quoted("bad") + " --no-normalize " + Quoted("bad.cue"));
    EXPECT_NE(burned.exitCode, 0);
    EXPECT_NE(burned.output.find("line 20"), std::string::npos) << burned.output;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bad.bin"));
}

}  // namespace
}  // namespace velomar::test
