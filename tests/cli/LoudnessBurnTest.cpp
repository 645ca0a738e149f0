// Burns levelled by loudness onto the image recorder, each track of the image
// measured by ffmpeg's ebur128 filter: an album keeps its tracks' differences
// and plays at the target, each track on its own reaches it, nothing clips,
// and verify levels as the burn did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/CueImage.h"
#include "support/LoudnessOracle.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

// A CD sector holds 2352 bytes, which is 588 frames of two 16-bit samples. Cue starts are counted
// in sectors, so TrackLevels multiplies by this to get the sample frames that atrim takes.
constexpr std::int64_t kFramesPerSector = 588;

// Each test gets a fresh temporary folder with the three sources that SetUp makes. before_ holds
// their levels in the order of sources_, which is also the order of the tracks on the burned disc.
class LoudnessBurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pink noise peaking at X dBFS measures about X - 9.6 LUFS: three
        // tracks at about -30, -20 and -12 LUFS.
        for (const auto& [name, peak] : {std::pair{"quiet", "-20.4"}, std::pair{"middle", "-10.4"},
                                         std::pair{"loud", "-2.4"}}) {
            const auto file = folder_ / (std::string(name) + ".wav");
            // sox writes 8 seconds of 44.1 kHz stereo 16-bit noise, and gain -n scales it so its
            // peak sits at the given level.
            Run("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuoted(file.string()) + " synth 8 pinknoise gain -n " + peak);
            sources_ += " " + ShellQuoted(file.string());
            // An ASSERT failing in SetUp is fatal, so gtest skips the test body rather than
            // compare against a before_ that lacks an entry.
            const auto level = FfmpegLoudness("-i " + ShellQuoted(file.string()));
            ASSERT_TRUE(level);
            before_.push_back(level->integratedLufs);
        }
    }

    void Run(const std::string& commandLine) const
    {
        // The command line and everything it printed are shown only when it fails.
        const auto result = RunProgram(commandLine, true);
        ASSERT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    }

    ProgramResult Cli(const std::string& args) const
    {
        // Standard input is at its end, so a question the program asks reads nothing instead of
        // waiting for a terminal.
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((folder_ / "home").string()) +
                              " " + args + " </dev/null",
                          true);
    }

    // Burns the three files; the image's path without its ending.
    std::string Burn(const std::string& options) const
    {
        // burns_ is mutable so this const method can still give each burn its own image: disc1,
        // disc2 and so on.
        const std::string image = (folder_ / ("disc" + std::to_string(++burns_))).string();
        const auto burn = Cli("burn --image " + ShellQuoted(image) + " " + options + sources_);
        // This is EXPECT rather than ASSERT, so the path is still returned, and the checks made on
        // a missing image then fail on their own.
        EXPECT_EQ(burn.exitCode, 0) << burn.output;
        return image;
    }

    static std::string RawInput(const std::string& image)
    {
        // The .bin has no header, so ffmpeg is told its format: signed 16-bit little-endian, 44.1
        // kHz, two channels.
        return "-f s16le -ar 44100 -ac 2 -i " + ShellQuoted(image + ".bin");
    }

    // Each track's loudness in the image, from its start to the next one's.
    static std::vector<double> TrackLevels(const std::string& image)
    {
        const auto starts = CueStarts(ReadFile(image + ".cue"));
        const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(image + ".bin"));
        std::vector<double> levels;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // For example, with starts {0, 150} track 1 ends at frame 150 * 588 = 88200. The last
            // track ends at bytes / 4, which is the file's frame count at four bytes a frame.
            const std::int64_t end = i + 1 < starts.size() ? starts[i + 1] * kFramesPerSector : bytes / 4;
            // atrim cuts out one track's frames before loudness is measured; the trailing comma
            // lets the cut lead a filter chain.
            const auto level = FfmpegLoudness(RawInput(image), "atrim=start_sample=" +
                                                                   std::to_string(starts[i] * kFramesPerSector) +
                                                                   ":end_sample=" + std::to_string(end) + ",");
            EXPECT_TRUE(level) << "track " << i + 1;
            // A failed measurement still pushes 0, so there is one entry per track and the indices
            // match before_.
            levels.push_back(level ? level->integratedLufs : 0);
        }
        return levels;
    }

    static void ExpectNothingClipped(const std::string& image)
    {
        const std::string bin = ReadFile(image + ".bin");
        int largest = 0;
        // Each 16-bit sample is read low byte first; the loop stops short of an odd last byte.
        for (std::size_t at = 0; at + 1 < bin.size(); at += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(bin[at]) |
                                                          static_cast<std::uint8_t>(bin[at + 1]) << 8);
            // The sample is widened to int before abs, so -32768 gives 32768 instead of
            // overflowing.
            largest = std::max(largest, std::abs(static_cast<int>(sample)));
        }
        // -1 dBTP is at most 29 205 in samples.
        EXPECT_LE(largest, 29205);
    }

    TempFolder folder_;
    std::string sources_;
    std::vector<double> before_;
    mutable int burns_ = 0;
};

TEST_F(LoudnessBurn, AnAlbumPlaysAtTheTargetWithItsDifferencesKept)
{
    const std::string image = Burn("--normalize=album");
    const auto album = FfmpegLoudness(RawInput(image));
    ASSERT_TRUE(album);
    // The whole disc, measured as one stream, must play at -18 LUFS within half a unit.
    EXPECT_NEAR(album->integratedLufs, -18, 0.5);
    const auto after = TrackLevels(image);
    ASSERT_EQ(after.size(), 3U);
    for (std::size_t i = 1; i < after.size(); ++i) {
        // Album levelling applies one gain to every track. Each track's distance from track 1,
        // about 10 and 18 units from -30, must therefore survive within 0.2.
        EXPECT_NEAR(after[i] - after[0], before_[i] - before_[0], 0.2) << "track " << i + 1;
    }
    ExpectNothingClipped(image);

    // verify levels the sources again in the mode it is given. In the burn's own mode it matches;
    // in peak mode the samples differ, so it must fail.
    const auto verify = Cli("verify --image " + ShellQuoted(image + ".cue") + " --normalize=album" + sources_);
    EXPECT_EQ(verify.exitCode, 0) << verify.output;
    const auto unlevelled = Cli("verify --image " + ShellQuoted(image + ".cue") + " --normalize=peak" + sources_);
    EXPECT_NE(unlevelled.exitCode, 0) << "levelled otherwise, the disc differs";
}

TEST_F(LoudnessBurn, EachTrackReachesTheTargetOnItsOwn)
{
    const std::string image = Burn("--normalize=track");
    // In track mode every track reaches -18 on its own, so the differences between them are not
    // kept.
    for (const double level : TrackLevels(image)) {
        EXPECT_NEAR(level, -18, 0.5);
    }
    ExpectNothingClipped(image);
}

TEST_F(LoudnessBurn, ConvertLevelsAsTheBurnWould)
{
    const auto out = folder_ / "quiet-levelled.wav";
    // convert levels one file the same way, here the quietest source, which needs the largest
    // gain.
    const auto convert = Cli("convert " + ShellQuoted((folder_ / "quiet.wav").string()) + " -o " +
                             ShellQuoted(out.string()) + " --normalize=track");
    ASSERT_EQ(convert.exitCode, 0) << convert.output;
    const auto level = FfmpegLoudness("-i " + ShellQuoted(out.string()));
    ASSERT_TRUE(level);
    EXPECT_NEAR(level->integratedLufs, -18, 0.5);
}

TEST_F(LoudnessBurn, ModesAreNamedOrRefused)
{
    // An unknown mode, an empty mode, and a mode asked for together with none are each a usage
    // error (exit 2) whose text names the three modes.
    for (const char* wrong : {"--normalize=loud", "--normalize=", "--normalize=album --no-normalize"}) {
        const auto burn = Cli("burn --image " + ShellQuoted((folder_ / "never").string()) + " " + wrong + sources_);
        EXPECT_EQ(burn.exitCode, 2) << wrong << "\n" << burn.output;
        EXPECT_NE(burn.output.find("--normalize[=peak|track|album]"), std::string::npos) << burn.output;
    }
    // None of the refused burns has written an image.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "never.bin"));
}

}  // namespace
}  // namespace velomar::test
