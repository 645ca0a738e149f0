// velomar-cli play --to: what the sound card would get, written to a WAV
// file, is each track converted as a burn would send it (levelled by the
// settings, or as --normalize and --no-normalize say), one after the other,
// padded to its second.
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

std::string Cli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

// This returns what play --to should hold for one file: convert's output with the same options,
// padded to a whole second.
std::vector<std::int16_t> ConvertedToTheSecond(const TempFolder& home, const std::filesystem::path& file,
                                               const std::string& options = "--normalize")
{
    // The name comes from the input's stem, so a second call for the same file overwrites the
    // first.
    const auto output = home / (file.stem().string() + "-converted.wav");
    const auto converted = RunProgram(
        Cli(home, "convert " + ShellQuoted(file.string()) + " -o " + ShellQuoted(output.string()) + " " + options),
        true);
    EXPECT_EQ(converted.exitCode, 0) << converted.output;
    auto samples = ReadWavSamples(output);
    constexpr std::size_t kSecond = 2 * 44100;
    // kSecond counts interleaved samples, 2 × 44100. For example, 132300 samples become (132300 +
    // 88199) / 88200 = 2 seconds, which is 176400 samples with zeros at the end.
    samples.resize((samples.size() + kSecond - 1) / kSecond * kSecond, 0);
    return samples;
}

// The values cycle from -10005 to 10005 over 20011 steps, giving audio that is never silent and
// never near clipping.
std::vector<std::int16_t> Ramp(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 20011) - 10005);
    }
    return samples;
}

TEST(CliPlay, ToAFileWritesEachTrackAfterTheOtherWithAProgressLine)
{
    TempFolder home;
    // This is 1.5 seconds of 44.1 kHz stereo, so play must pad it to two seconds.
    WriteFile(home / "one.wav", WavBytes(44100, 2, Ramp(2 * 44100 * 3 / 2)));
    // Two seconds of mono at 32 kHz: a different format, so the expectation comes from convert's
    // output rather than from the ramp itself.
    WriteFile(home / "two.wav", WavBytes(32000, 1, Ramp(32000 * 2)));
    // The playlist names both files relative to itself, and its order is the play order.
    WriteFile(home / "both.m3u", "one.wav\ntwo.wav\n");
    const auto played = RunProgram(Cli(home, "play --to " + ShellQuoted((home / "heard.wav").string()) + " " +
                                                 ShellQuoted((home / "both.m3u").string())),
                                   true);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("Track 1 of 2:"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("Track 2 of 2:"), std::string::npos) << played.output;

    auto expected = ConvertedToTheSecond(home, home / "one.wav");
    const auto second = ConvertedToTheSecond(home, home / "two.wav");
    // The expected file is the two padded conversions one after the other, in playlist order.
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadWavSamples(home / "heard.wav"), expected) << "levelled by peak, as the settings' burn would";

    // Without levelling, play should equal convert given no levelling option at all.
    const auto unlevelled = RunProgram(Cli(home, "play --no-normalize --to " +
                                                     ShellQuoted((home / "as-is.wav").string()) + " " +
                                                     ShellQuoted((home / "one.wav").string())),
                                       true);
    ASSERT_EQ(unlevelled.exitCode, 0) << unlevelled.output;
    EXPECT_EQ(ReadWavSamples(home / "as-is.wav"), ConvertedToTheSecond(home, home / "one.wav", ""));
}

TEST(CliPlay, AFileThatCannotBeAddedPlaysNothingAndWritesNoFile)
{
    TempFolder home;
    const auto played = RunProgram(Cli(home, "play --to " + ShellQuoted((home / "heard.wav").string()) + " " +
                                                 ShellQuoted((home / "missing.wav").string())),
                                   true);
    EXPECT_EQ(played.exitCode, 1) << played.output;
    EXPECT_NE(played.output.find("missing.wav"), std::string::npos) << played.output;
    // A source that fails to load stops play before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(home / "heard.wav"));
}

TEST(CliPlay, WithoutAFileIsAUsageError)
{
    TempFolder home;
    // play with --to but no source is a usage error.
    EXPECT_EQ(RunProgram(Cli(home, "play --to x.wav"), true).exitCode, 2);
}

}  // namespace
}  // namespace velomar::test
