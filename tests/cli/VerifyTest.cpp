// velomar-cli burn --verify and velomar-cli verify against the image
// recorder, with the read-back faults it offers; and --trace, whose lines
// read back as the command log.
#include "drive/transport/CommandLog.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// Each test gets a fresh temporary folder with two WAV tones; the program's home is its "home"
// subfolder, kept apart from the sources and the image.
class VerifyCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing sox fails the test rather than skipping it.
        if (RunProgram("command -v sox >/dev/null").exitCode != 0) {
            FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
        }
        // 4 and 5 seconds of tone: the layout counts a WAV file up to the next
        // whole second above, so the tracks take 375 and 450 sectors.
        sources_ = " " + Tone("first", 4, 440) + " " + Tone("second", 5, 620);
    }

    // Standard input comes from /dev/null, so anything the command reads from it sees end of input
    // at once instead of waiting.
    ProgramResult Cli(const std::string& args) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((home_ / "home").string()) +
                              " " + args + " </dev/null",
                          true);
    }

    // Writes a stereo 16-bit 44.1 kHz tone 6 dB down and returns its quoted path, ready to paste
    // into a command line.
    std::string Tone(const std::string& name, int seconds, int pitch) const
    {
        const auto wav = home_ / (name + ".wav");
        RunProgram("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuoted(wav.string()) + " synth " +
                   std::to_string(seconds) + " sine " + std::to_string(pitch) + " gain -6");
        return ShellQuoted(wav.string());
    }

    // faults goes between --verify and the sources, so an empty string burns without any.
    ProgramResult Burn(const std::string& faults) const
    {
        return Cli("burn --image " + ShellQuoted(Image().string()) + " --no-normalize --verify " + faults + sources_);
    }

    // A path without extension; the recorder writes the .cue and .bin beside it, which the later
    // tests read.
    std::filesystem::path Image() const { return home_ / "out" / "disc"; }

    static bool Has(const ProgramResult& result, const std::string& part)
    {
        return result.output.find(part) != std::string::npos;
    }

    TempFolder home_;
    // Starts with a space, so it can be appended straight after the options.
    std::string sources_;
};

TEST_F(VerifyCommand, BurnVerifyReportsEveryTrackEqual)
{
    const auto burned = Burn("");
    ASSERT_EQ(burned.exitCode, 0) << burned.output;
    EXPECT_TRUE(Has(burned, "Track 1: equal\n")) << burned.output;
    EXPECT_TRUE(Has(burned, "Track 2: equal\n")) << burned.output;
    EXPECT_TRUE(Has(burned, "Read offset of the drive: 0 samples\n")) << burned.output;
    EXPECT_TRUE(Has(burned, "The audio CD is burned successfully!\n")) << burned.output;
    EXPECT_TRUE(Has(burned, "Verified: all 2 tracks equal\n")) << burned.output;
}

TEST_F(VerifyCommand, BurnVerifyNamesTheTrackAndTimeOfASectorAlteredOnReadBack)
{
    // Track 1 holds sectors 0 to 374, so sector 400 is the 26th of track 2; 400 + 150 = 550
    // sectors = 7 s and 25 frames, hence 00:07:25.
    const auto burned = Burn("--read-back-fault 400");
    EXPECT_EQ(burned.exitCode, 1) << burned.output;
    EXPECT_TRUE(Has(burned, "The disc differs from what was sent:")) << burned.output;
    EXPECT_TRUE(Has(burned, "Track 1: equal")) << burned.output;
    EXPECT_TRUE(Has(burned, "Track 2: different from 00:07:25 on, 1 sectors differ")) << burned.output;
    // A differing track drops the summary line.
    EXPECT_FALSE(Has(burned, "Verified:")) << burned.output;
}

TEST_F(VerifyCommand, BurnVerifyReportsTheReadOffsetAndStillFindsTheTracksEqual)
{
    // The offset is reported and taken out of the comparison, so the tracks stay equal; it is also
    // stored in device.txt.
    const auto burned = Burn("--read-offset 30");
    ASSERT_EQ(burned.exitCode, 0) << burned.output;
    EXPECT_TRUE(Has(burned, "Read offset of the drive: +30 samples\n")) << burned.output;
    EXPECT_TRUE(Has(burned, "Verified: all 2 tracks equal\n")) << burned.output;
    const std::string device = ReadFile(home_ / "home" / "device.txt");
    EXPECT_NE(device.find("[Read offsets]"), std::string::npos) << device;
    EXPECT_NE(device.find("=30"), std::string::npos) << device;
}

TEST_F(VerifyCommand, ARipThroughTheSameDriveUndoesTheOffsetTheVerifyFoundAndGivesTheImagesTracks)
{
    // The verify stores the 102-sample offset; a rip given the same --read-offset must yield
    // tracks identical to the image's bytes.
    const auto burned = Burn("--read-offset 102");
    ASSERT_EQ(burned.exitCode, 0) << burned.output;
    // The rip asks no real database.
    WriteFile(home_ / "home" / "Velomar.ini", "[AccurateRip]\nLookup=0\n");
    const auto ripped = Cli("rip --image " + ShellQuoted(Image().string() + ".cue") + " --read-offset 102 -o " +
                            ShellQuoted((home_ / "rip").string()));
    ASSERT_EQ(ripped.exitCode, 0) << ripped.output;
    EXPECT_TRUE(Has(ripped, "Read offset of the drive: +102 samples\n")) << ripped.output;
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(home_ / "rip")) {
        folders.push_back(entry.path());
    }
    // The rip writes a single folder for the disc inside the -o folder.
    ASSERT_EQ(folders.size(), 1u);
    // The image holds 375 and 450 sectors.
    const std::string image = ReadFile(Image().string() + ".bin");
    ASSERT_EQ(image.size(), std::size_t{825} * 2352);
    // substr(44) skips the 44-byte canonical WAV header; track 1 is the first 375 × 2352 = 882000
    // bytes of the image, and track 2 is the rest.
    EXPECT_TRUE(ReadFile(folders[0] / "Track 01.wav").substr(44) == image.substr(0, 375 * 2352));
    EXPECT_TRUE(ReadFile(folders[0] / "Track 02.wav").substr(44) == image.substr(375 * 2352));
    const std::string log = ReadFile(folders[0] / "rip.log");
    EXPECT_NE(log.find("Read offset of the drive: +102 samples\n"), std::string::npos) << log;
}

TEST_F(VerifyCommand, VerifyComparesABurnedDiscWithWhatTheFilesWouldSendNow)
{
    ASSERT_EQ(Cli("burn --image " + ShellQuoted(Image().string()) + " --no-normalize" + sources_).exitCode, 0);
    const std::string cue = ShellQuoted(Image().string() + ".cue");
    const auto equal = Cli("verify --image " + cue + " --no-normalize" + sources_);
    EXPECT_EQ(equal.exitCode, 0) << equal.output;
    EXPECT_TRUE(Has(equal, "Verified: all 2 tracks equal\n")) << equal.output;

    // Sector 100 lies in track 1: 100 + 150 = 250 sectors = 3 s and 25 frames, 00:03:25.
    const auto altered = Cli("verify --image " + cue + " --no-normalize --read-back-fault 100" + sources_);
    EXPECT_EQ(altered.exitCode, 1) << altered.output;
    EXPECT_TRUE(Has(altered, "Track 1: different from 00:03:25 on, 1 sectors differ")) << altered.output;

    const auto otherFiles =
        Cli("verify --image " + cue + " --no-normalize " + Tone("other", 4, 300) + " " + Tone("more", 5, 700));
    EXPECT_EQ(otherFiles.exitCode, 1) << otherFiles.output;
    EXPECT_TRUE(Has(otherFiles, "Track 1: different from 00:02:00 on")) << otherFiles.output;

    // One file against two burned tracks is reported as a count mismatch.
    const auto oneFile = Cli("verify --image " + cue + " --no-normalize " + Tone("alone", 4, 440));
    EXPECT_EQ(oneFile.exitCode, 1) << oneFile.output;
    EXPECT_TRUE(Has(oneFile, "The disc holds 2 tracks, and 1 were written.")) << oneFile.output;

    // Read-back faults are options of --image alone, so this line is refused with exit code 2.
    EXPECT_EQ(Cli("verify --read-offset 3" + sources_).exitCode, 2) << "a fault goes with --image only";
}

TEST_F(VerifyCommand, VerifyNormalizesAsBurnDoesByTheSettingOrTheSameOptions)
{
    // bNormalize is on by default: burn normalizes, and so must verify.
    ASSERT_EQ(Cli("burn --image " + ShellQuoted(Image().string()) + sources_).exitCode, 0);
    const std::string cue = ShellQuoted(Image().string() + ".cue");
    // With neither option, verify follows the normalize setting, on by default like the burn's.
    const auto byDefault = Cli("verify --image " + cue + sources_);
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.output;
    EXPECT_TRUE(Has(byDefault, "Verified: all 2 tracks equal\n")) << byDefault.output;
    const auto asBurned = Cli("verify --image " + cue + " --normalize" + sources_);
    EXPECT_EQ(asBurned.exitCode, 0) << asBurned.output;
    // Unnormalized samples differ from what was burned right from track 1's first sector.
    const auto notNormalized = Cli("verify --image " + cue + " --no-normalize" + sources_);
    EXPECT_EQ(notNormalized.exitCode, 1) << notNormalized.output;
    EXPECT_TRUE(Has(notNormalized, "Track 1: different from 00:02:00 on")) << notNormalized.output;
    // The two options together are a command-line error, exit 2.
    EXPECT_EQ(Cli("verify --image " + cue + " --normalize --no-normalize" + sources_).exitCode, 2);
}

TEST_F(VerifyCommand, VerifyNamesEveryDifferenceOfTheTableOfContentsBeforeComparingSectors)
{
    const std::string long60 = Tone("long60", 60, 440);
    ASSERT_EQ(Cli("burn --image " + ShellQuoted(Image().string()) + " --no-normalize " + long60).exitCode, 0);
    const std::string cue = ShellQuoted(Image().string() + ".cue");
    const auto bin = std::filesystem::path(Image().string() + ".bin");
    // The 60 seconds make a 61-second track: 4 575 sectors, the lead-out at
    // 01:03:00. Cut to 100 sectors, the disc's lead-out is at 00:03:25.
    std::filesystem::resize_file(bin, 100 * 2352);
    const auto cut = Cli("verify --image " + cue + " --no-normalize " + long60);
    EXPECT_EQ(cut.exitCode, 1) << cut.output;
    EXPECT_TRUE(Has(cut, "The lead-out starts at 00:03:25 on the disc, 01:03:00 was sent.")) << cut.output;
    // The table of contents differs, so no sectors are compared and no track is reported equal.
    EXPECT_FALSE(Has(cut, "equal")) << cut.output;

    // Two files where one was burned: the count, and the lead-out.
    const auto twoFiles = Cli("verify --image " + cue + " --no-normalize " + long60 + " " + long60);
    EXPECT_EQ(twoFiles.exitCode, 1) << twoFiles.output;
    EXPECT_TRUE(Has(twoFiles, "The disc holds 1 tracks, and 2 were written.")) << twoFiles.output;

    // A BIN cut inside a sector does not fit its cue sheet: the image is not loaded.
    std::filesystem::resize_file(bin, 100 * 2352 + 1000);
    const auto partial = Cli("verify --image " + cue + " --no-normalize " + long60);
    EXPECT_EQ(partial.exitCode, 1) << partial.output;
    EXPECT_TRUE(Has(partial, "is 236200 bytes long, not a whole number of 2352-byte sectors")) << partial.output;
}

TEST_F(VerifyCommand, TraceWritesEveryCommandAsTheCommandLogReadsIt)
{
    const auto trace = home_ / "trace.txt";
    const auto burned = Cli("--trace " + ShellQuoted(trace.string()) + " burn --image " +
                            ShellQuoted(Image().string()) + " --no-normalize" + sources_);
    ASSERT_EQ(burned.exitCode, 0) << burned.output;
    std::istringstream lines(ReadFile(trace));
    // Counts WRITE(10) commands, opcode 0x2A, that carry exactly 25 sectors of 2352 bytes.
    std::size_t writes = 0;
    std::size_t records = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto parsed = drive::transport::ParseCommandRecord(line);
        // Every line must parse; a line that parses without a record is allowed and not counted.
        ASSERT_TRUE(parsed.error.empty()) << parsed.error << ": " << line;
        if (parsed.record) {
            ++records;
            EXPECT_EQ(parsed.record->device, "Velomar image recorder");
            if (parsed.record->cdb[0] == 0x2A && parsed.record->length == 25 * 2352) {
                ++writes;
            }
        }
    }
    // Both tracks split evenly into 25-sector writes: (375 + 450) / 25 = 33.
    EXPECT_EQ(writes, (375u + 450u) / 25u);
    // Other commands appear in the trace besides the writes.
    EXPECT_GT(records, writes);
    // A trace file that cannot be created makes even the devices command fail with 1.
    EXPECT_EQ(Cli("--trace /nonexistent-folder/trace.txt devices").exitCode, 1);
}

}  // namespace
}  // namespace velomar::test
