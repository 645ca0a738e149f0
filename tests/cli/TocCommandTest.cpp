// velomar-cli toc: the table of contents of an audio BIN/CUE image made with
// sox, checked against cd-info's reading of the same CUE sheet, and the
// answers for a blank disc and for bad command lines.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// The first sox file (3 s) and the second (2 s). Track 2's INDEX 01 stands
// where the first file ends, its INDEX 00 a second before.
constexpr int kSectorsTrack1 = 225;
// At 44100 Hz, two channels and 16 bits, a second is 176400 bytes, or 75 sectors of 2352; so 3 s
// gives 225 sectors and 2 s gives 150.
constexpr int kSectorsTrack2 = 150;

std::string Cli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

// command -v exits with 0 only when the shell finds the name.
bool HaveTool(const char* name)
{
    return RunProgram(std::string("command -v ") + name + " >/dev/null").exitCode == 0;
}

// One TOC row in a form that both our output and cd-info's are parsed into, so the two lists
// compare with ==.
struct TocLine {
    int track = 0;  // 0xAA for the lead-out
    int lba = 0;
    std::string msf;
    std::string type;  // audio, data, leadout

    bool operator==(const TocLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TocLine& line)
{
    return out << line.track << " " << line.lba << " " << line.msf << " " << line.type;
}

// Keeps only the "Track" and "Lead-out" lines; other lines fail both patterns and are skipped.
// %15s leaves room for the terminator in the 16-byte buffers.
std::vector<TocLine> OurToc(const std::string& output)
{
    std::vector<TocLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        TocLine entry;
        char msf[16] = {};
        char type[16] = {};
        if (std::sscanf(line.c_str(), "Track %d LBA %d MSF %15s %15s", &entry.track, &entry.lba, msf, type) ==
            4) {
            entry.msf = msf;
            entry.type = type;
            lines.push_back(entry);
        } else if (std::sscanf(line.c_str(), "Lead-out LBA %d MSF %15s", &entry.lba, msf) == 2) {
            // The lead-out gets track 0xAA and type "leadout" so it can match cd-info's lead-out
            // row.
            lines.push_back({0xAA, entry.lba, msf, "leadout"});
        }
    }
    return lines;
}

// cd-info's track list: "  1: 00:02:00  000000 audio  false ...", the
// lead-out as track 170.
std::vector<TocLine> CdInfoToc(const std::string& output)
{
    std::vector<TocLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        TocLine entry;
        char msf[16] = {};
        char type[16] = {};
        // The leading space skips the indentation; lines that do not yield all four fields are
        // dropped.
        if (std::sscanf(line.c_str(), " %d: %15s %d %15s", &entry.track, msf, &entry.lba, type) == 4) {
            entry.msf = msf;
            entry.type = type;
            lines.push_back(entry);
        }
    }
    return lines;
}

// Builds a two-track BIN/CUE image in a fresh folder before each test; a missing sox fails the
// test instead of skipping it.
class CliToc : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTool("sox")) {
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        // Null input is written as raw 44.1 kHz stereo 16-bit signed samples, the CD audio layout,
        // so the raw files join into a BIN unchanged.
        const std::string raw = " -n -r 44100 -c 2 -b 16 -e signed-integer -t raw ";
        ASSERT_EQ(RunProgram("sox" + raw + ShellQuoted((home_ / "one.raw").string()) + " synth 3 sine 440")
                      .exitCode,
                  0);
        ASSERT_EQ(RunProgram("sox" + raw + ShellQuoted((home_ / "two.raw").string()) + " synth 2 sine 660")
                      .exitCode,
                  0);
        WriteFile(home_ / "disc.bin", ReadFile(home_ / "one.raw") + ReadFile(home_ / "two.raw"));
        // 375 sectors of 2352 bytes are 882000 bytes; any other size means sox made lengths other
        // than the constants assume.
        ASSERT_EQ(ReadFile(home_ / "disc.bin").size(), std::size_t{kSectorsTrack1 + kSectorsTrack2} * 2352);
        // Cue sheet MSF runs at 75 frames a second: INDEX 01 at 00:03:00 is sector 225, where the
        // first file ends, and INDEX 00 at 00:02:00 is sector 150.
        WriteFile(home_ / "disc.cue",
                  "FILE \"disc.bin\" BINARY\n"
                  "  TRACK 01 AUDIO\n"
                  "    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n"
                  "    INDEX 00 00:02:00\n"
                  "    INDEX 01 00:03:00\n");
    }

    TempFolder home_;
};

// MSF here is LBA plus 150: LBA 0 is 00:02:00, track 2 at LBA 225 (its INDEX 01) is 00:05:00, and
// the lead-out at 375 is 00:07:00.
TEST_F(CliToc, ReadsTheImageAsCdInfoDoes)
{
    const auto result =
        RunProgram(Cli(home_, "toc --image " + ShellQuoted((home_ / "disc.cue").string())), true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Drive: VELOMAR IMAGE RECORDER\nFirst track: 1\nLast track:  2\n"),
              std::string::npos)
        << result.output;
    const auto ours = OurToc(result.output);
    const std::vector<TocLine> expected{{1, 0, "00:02:00", "audio"},
                                        {2, kSectorsTrack1, "00:05:00", "audio"},
                                        {0xAA, kSectorsTrack1 + kSectorsTrack2, "00:07:00", "leadout"}};
    EXPECT_EQ(ours, expected) << result.output;

    if (!HaveTool("cd-info")) {
        FAIL() << "cd-info is not installed (scripts/install-deps.sh installs it)";
    }
    const auto info = RunProgram("cd-info --no-header --no-device-info --no-cddb --cue-file " +
                                 ShellQuoted((home_ / "disc.cue").string()));
    auto theirs = CdInfoToc(info.output);
    // The sizes must match before back() is used and the rows are compared.
    ASSERT_EQ(theirs.size(), ours.size()) << info.output;
    // Set to 0xAA, the value OurToc gives the lead-out.
    theirs.back().track = 0xAA;
    EXPECT_EQ(ours, theirs) << info.output;
}

TEST_F(CliToc, ABlankDiscInTheImageRecorderHasNoTableOfContents)
{
    const auto listed = RunProgram(Cli(home_, "devices --json"));
    // Takes the number after `{"number": `, which is 11 characters, in the last device entry of
    // the JSON list; std::stoi stops at the first non-digit.
    const auto at = listed.output.rfind("{\"number\": ");
    ASSERT_NE(at, std::string::npos) << listed.output;
    const int number = std::stoi(listed.output.substr(at + 11));
    const auto result = RunProgram(Cli(home_, "toc --device " + std::to_string(number)), true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("The disc in VELOMAR IMAGE RECORDER is blank."), std::string::npos)
        << result.output;
}

struct BadCase {
    const char* args;  // %s: the folder of the image
    int exitCode;
    // Text that must appear somewhere in the output, not the whole output.
    const char* printed;
};

// Derives from CliToc so every case runs with disc.cue already built.
class CliTocRefuses : public CliToc, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliTocRefuses, WithAClearMessage)
{
    std::string args = GetParam().args;
    const auto slot = args.find("%s");
    if (slot != std::string::npos) {
        args.replace(slot, 2, ShellQuoted(home_.Path().string()));
    }
    const auto result = RunProgram(Cli(home_, "toc " + args), true);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
}

// Exit code 2 for lines that cannot be parsed or that combine options wrongly; 1 for well-formed
// lines that fail: an absent drive, a missing cue sheet, or --media cdr74 with an image.
INSTANTIATE_TEST_SUITE_P(CommandLines, CliTocRefuses,
                         ::testing::Values(BadCase{"--device", 2, "--device needs a value"},
                                           BadCase{"--device two", 2, "--device needs a drive number"},
                                           BadCase{"--device -1", 2, "--device needs a drive number"},
                                           BadCase{"--device 0 --image %s/disc.cue", 2, "exclude each other"},
                                           BadCase{"--media dvd", 2, "--media takes"},
                                           BadCase{"extra", 2, "usage: velomar-cli toc"},
                                           BadCase{"--device 99", 1, "There is no drive 99;"},
                                           BadCase{"--image %s/missing.cue", 1, "missing.cue"},
                                           BadCase{"--image %s/disc.cue --media cdr74", 1, "--media"}));

}  // namespace
}  // namespace velomar::test
