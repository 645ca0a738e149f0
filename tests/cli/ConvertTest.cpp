// velomar-cli convert: the CD audio a burn of one file would send, written as
// WAV; its sample counts, a tone's frequency and level, normalization, the
// native form held to the conformance streams, and failures that leave no
// half-written file.
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "audio/pcm/SampleRateConverter.h"

namespace velomar::test {
namespace {

std::string Cli(const TempFolder& home, const std::string& args)
{
    // Every run gets --home pointing at the test's own folder, so settings such as Velomar.ini
    // come from there.
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

std::string Convert(const TempFolder& home, const std::filesystem::path& input,
                    const std::filesystem::path& output, const std::string& options = "")
{
    // Options go after the output; an empty option string only leaves a trailing space, which the
    // shell ignores.
    return Cli(home, "convert " + ShellQuoted(input.string()) + " -o " + ShellQuoted(output.string()) + " " +
                         options);
}

// The audio read back from a WAV; rate 0 and channels 0 mark a file ReadWav did not accept.
struct Wav {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::vector<std::int16_t> samples;
    // Zero channels gives zero frames instead of a division by zero.
    std::size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// The WAV files convert writes: the 44-byte header and the samples.
Wav ReadWav(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    Wav wav;
    // Takes only the plain 44-byte header with the data right after it: both sizes must match the
    // file. For example, 1000 stereo frames give 4000 data bytes, a 4044-byte file and a RIFF size
    // of 4036; anything else returns the empty Wav, which fails the callers' rate and channel
    // checks.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0 ||
        LittleEndianAt(bytes, 40, 4) != bytes.size() - 44 || LittleEndianAt(bytes, 4, 4) != bytes.size() - 8) {
        return wav;
    }
    // Channel count at offset 22 and rate at 24 of the fmt chunk; samples are always read as
    // 16-bit.
    wav.channels = static_cast<std::uint16_t>(LittleEndianAt(bytes, 22, 2));
    wav.rate = LittleEndianAt(bytes, 24, 4);
    // A trailing odd byte is dropped by the integer division.
    wav.samples.resize((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(LittleEndianAt(bytes, 44 + 2 * i, 2));
    }
    return wav;
}

std::vector<std::int16_t> Sine(std::uint32_t rate, std::size_t channels, std::size_t frames, double hertz,
                               double amplitude)
{
    // Every channel gets the same value at each frame; amplitude must stay at or below 32767 for
    // the cast to hold it.
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double value =
            amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(frame) / rate);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            samples[frame * channels + channel] = static_cast<std::int16_t>(std::lround(value));
        }
    }
    return samples;
}

std::filesystem::path EncodeMp3(const std::filesystem::path& wav, const std::string& options)
{
    auto mp3 = wav;
    mp3.replace_extension(".mp3");
    const auto result = RunProgram(
        "lame --quiet " + options + " " + ShellQuoted(wav.string()) + " " + ShellQuoted(mp3.string()), true);
    // An empty path means lame failed or is missing; the caller turns this into a failure.
    return result.exitCode == 0 ? mp3 : std::filesystem::path{};
}

struct Tone {
    double hertz = 0;
    double rms = 0;
};

// The left channel's frequency, from its first and last rising zero
// crossings (placed between samples by interpolation), and its RMS level,
// both over the middle of the signal, away from its start and end.
Tone MeasureTone(const Wav& wav)
{
    const std::size_t frames = wav.Frames();
    const std::size_t begin = frames / 10;
    // The middle 80 %: 132 300 frames give 13 230 to 119 070. With at least 10 frames, end is at
    // most frames - 1, so left(frame + 1) stays inside.
    const std::size_t end = frames - frames / 10;
    const auto left = [&](std::size_t frame) {
        return static_cast<double>(wav.samples[frame * wav.channels]);
    };
    double first = -1;
    double last = -1;
    int crossings = 0;
    double squares = 0;
    for (std::size_t frame = begin; frame < end; ++frame) {
        squares += left(frame) * left(frame);
        if (left(frame) < 0 && left(frame + 1) >= 0) {
            // Where the line between the two samples meets zero: a sample of -100 followed by 300
            // gives frame + 0.25.
            const double at = static_cast<double>(frame) + left(frame) / (left(frame) - left(frame + 1));
            first = first < 0 ? at : first;
            last = at;
            ++crossings;
        }
    }
    Tone tone;
    // The crossings span crossings - 1 whole periods. At 997 Hz and 44 100 Hz a period is about
    // 44.23 frames, so 10 crossings about 398.1 frames apart give 9 × 44 100 ÷ 398.1 ≈ 997 Hz.
    // Fewer than two crossings give 0.
    tone.hertz = crossings > 1 ? (crossings - 1) * static_cast<double>(wav.rate) / (last - first) : 0;
    tone.rms = std::sqrt(squares / static_cast<double>(end - begin));
    return tone;
}

double Decibels(double ratio)
{
    // An amplitude ratio in decibels: 1 gives 0 dB and 0.5 about -6.02 dB.
    return 20 * std::log10(ratio);
}

struct UsageCase {
    const char* args;
};

class ConvertCommandUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(ConvertCommandUsage, IsRefusedWithItsUsage)
{
    TempFolder home;
    const auto result = RunProgram(Cli(home, GetParam().args), true);
    // Exit code 2 is for a bad command line; failures while converting give 1 instead (see
    // ConvertCommandFailure).
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("usage: velomar-cli convert"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ConvertCommandUsage,
                         testing::Values(UsageCase{"convert"}, UsageCase{"convert a.mp3"},
                                         UsageCase{"convert a.mp3 -o"}, UsageCase{"convert -o out.wav"},
                                         UsageCase{"convert a.mp3 b.mp3 -o out.wav"},
                                         UsageCase{"convert a.mp3 -o out.wav -o other.wav"},
                                         UsageCase{"convert a.mp3 -o out.wav --loud"},
                                         UsageCase{"convert a.mp3 -o out.wav --native --normalize"}));

struct CountCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::size_t frames;
    // The frame count expected in the output, always at 44 100 Hz.
    std::size_t cdFrames;
};

class ConvertCommandWavCounts : public testing::TestWithParam<CountCase> {};

// 44 100 frames for every full second, the rest converted and rounded.
TEST_P(ConvertCommandWavCounts, FollowTheSourcesLength)
{
    const CountCase& c = GetParam();
    TempFolder home;
    WriteFile(home / "in.wav", WavBytes(c.rate, c.channels, Sine(c.rate, c.channels, c.frames, 440, 8000)));
    const auto result = RunProgram(Convert(home, home / "in.wav", home / "out.wav"), true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Wav out = ReadWav(home / "out.wav");
    EXPECT_EQ(out.rate, 44100U);
    // The output is always stereo, a mono source included.
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.Frames(), c.cdFrames);
}

INSTANTIATE_TEST_SUITE_P(Sources, ConvertCommandWavCounts,
                         testing::Values(CountCase{"Stereo48000", 48000, 2, 120000, 110250},
                                         CountCase{"Mono22050", 22050, 1, 33075, 66150},
                                         CountCase{"Stereo22050ExactSeconds", 22050, 2, 66150, 132300},
                                         CountCase{"Stereo44100", 44100, 2, 100001, 100001}),
                         [](const testing::TestParamInfo<CountCase>& test) {
                             // Gives each case a readable test name instead of an index.
                             return std::string(test.param.name);
                         });

struct Mp3Case {
    const char* name;
    std::uint32_t rate;
    const char* lameOptions;
};

class ConvertCommandMp3 : public testing::TestWithParam<Mp3Case> {};

// The stream's own PCM (--native) against its CD audio: the same length by
// the rule of full seconds and the rounded rest, and a tone of the same
// frequency and level.
TEST_P(ConvertCommandMp3, KeepsLengthFrequencyAndLevel)
{
    const Mp3Case& c = GetParam();
    TempFolder home;
    // 2.5 s of a 997 Hz tone at the case's rate.
    WriteFile(home / "tone.wav", WavBytes(c.rate, 2, Sine(c.rate, 2, c.rate * 5 / 2, 997, 12000)));
    const auto mp3 = EncodeMp3(home / "tone.wav", c.lameOptions);
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    // The same MP3 converted twice: once as its own PCM, once as CD audio.
    ASSERT_EQ(RunProgram(Convert(home, mp3, home / "native.wav", "--native"), true).exitCode, 0);
    ASSERT_EQ(RunProgram(Convert(home, mp3, home / "cd.wav"), true).exitCode, 0);
    const Wav native = ReadWav(home / "native.wav");
    const Wav cd = ReadWav(home / "cd.wav");
    ASSERT_EQ(native.rate, c.rate);
    ASSERT_EQ(cd.rate, 44100U);

    // LAME's tag frame ("Xing" in a VBR file, "Info" in a CBR one) carries no
    // audio: the decode is exactly as long as mpg123's.
    const auto reference =
        RunProgram("mpg123 --no-gapless -q -w " + ShellQuoted((home / "mpg123.wav").string()) + " " +
                   ShellQuoted(mp3.string()) + " && soxi -s " + ShellQuoted((home / "mpg123.wav").string()));
    ASSERT_EQ(reference.exitCode, 0) << "mpg123 and soxi are needed (scripts/install-deps.sh installs them)";
    EXPECT_EQ(native.Frames(), std::stoull(reference.output));

    // The subtracted 1 keeps the rest from being empty: 144 000 frames at 48 kHz give 2 full
    // seconds and a rest of 48 000, not 3 and 0.
    const std::size_t fullSeconds = (native.Frames() - 1) / c.rate;
    EXPECT_EQ(cd.Frames(), fullSeconds * 44100 +
                               audio::pcm::ConvertedFrameCount(native.Frames() - fullSeconds * c.rate, c.rate));
    const Tone before = MeasureTone(native);
    const Tone after = MeasureTone(cd);
    // A 0.5 Hz tolerance allows for the lossy codec, on both sides of the conversion.
    EXPECT_NEAR(after.hertz, 997, 0.5);
    EXPECT_NEAR(before.hertz, 997, 0.5);
    // The conversion must keep the level within 0.05 dB of the MP3's own decode.
    EXPECT_NEAR(Decibels(after.rms / before.rms), 0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Rates, ConvertCommandMp3,
                         testing::Values(Mp3Case{"Vbr48000", 48000, "-V 2"},
                                         Mp3Case{"Cbr22050", 22050, "-b 64"},
                                         Mp3Case{"Cbr44100", 44100, "-b 128"}),
                         [](const testing::TestParamInfo<Mp3Case>& test) {
                             return std::string(test.param.name);
                         });

TEST(ConvertCommand, ASineKeepsItsFrequencyAndLevel)
{
    TempFolder home;
    // 3 s of 997 Hz at 48 kHz with amplitude 16 000, whose RMS is 16 000 ÷ √2 ≈ 11 314.
    WriteFile(home / "tone.wav", WavBytes(48000, 2, Sine(48000, 2, 48000 * 3, 997, 16000)));
    ASSERT_EQ(RunProgram(Convert(home, home / "tone.wav", home / "cd.wav"), true).exitCode, 0);
    const Tone tone = MeasureTone(ReadWav(home / "cd.wav"));
    // A tighter tolerance than the MP3 test, since no lossy codec is involved.
    EXPECT_NEAR(tone.hertz, 997, 0.05);
    // Linear interpolation loses a little of the highs: 0.012 dB at 997 Hz.
    EXPECT_NEAR(Decibels(tone.rms / (16000 / std::numbers::sqrt2)), 0, 0.05);
}

TEST(ConvertCommand, NormalizeBringsThePeakToTheRatio)
{
    TempFolder home;
    // The setting goes in the home folder that Cli passes with --home.
    WriteFile(home / "Velomar.ini", "[GENERAL]\nnormalizeRatio=90\n");
    // 441 Hz at 44 100 Hz is exactly 100 frames a period, so frames 25 and 75 reach +10 000 and
    // -10 000 exactly.
    WriteFile(home / "quiet.wav", WavBytes(44100, 2, Sine(44100, 2, 44100, 441, 10000)));
    const auto result = RunProgram(Convert(home, home / "quiet.wav", home / "loud.wav", "--normalize"), true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Wav out = ReadWav(home / "loud.wav");
    const auto [low, high] = std::minmax_element(out.samples.begin(), out.samples.end());
    EXPECT_EQ(*high, 29490);  // 10 000 × 0.9 × 32 767 ÷ 10 000
    EXPECT_EQ(*low, -29489);
}

TEST(ConvertCommand, NativeWavIsTheSourceAsItStands)
{
    TempFolder home;
    // Mono at 22 050 Hz, a form the CD path would change in both rate and channels.
    const auto samples = Sine(22050, 1, 30000, 300, 5000);
    WriteFile(home / "mono.wav", WavBytes(22050, 1, samples));
    ASSERT_EQ(RunProgram(Convert(home, home / "mono.wav", home / "out.wav", "--native"), true).exitCode, 0);
    const Wav out = ReadWav(home / "out.wav");
    EXPECT_EQ(out.rate, 22050U);
    EXPECT_EQ(out.channels, 1);
    // --native must give back the very samples written, with no resampling or channel change.
    EXPECT_EQ(out.samples, samples);
}

std::vector<std::string> FolderNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, because directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

struct FailureCase {
    const char* name;
    const char* input;
    // Nothing is written for an empty value, so the case can name a file that is not there.
    std::string bytes;  // empty: the input does not exist
    const char* options;
    const char* printed;
};

class ConvertCommandFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConvertCommandFailure, LeavesTheTargetAsItWas)
{
    TempFolder home;
    TempFolder work;
    const auto input = work / GetParam().input;
    if (!GetParam().bytes.empty()) {
        WriteFile(input, GetParam().bytes);
    }
    // The target already exists, so a failure must neither replace nor truncate it.
    WriteFile(work / "out.wav", "the old file");
    const auto before = FolderNames(work);
    const auto result = RunProgram(Convert(home, input, work / "out.wav", GetParam().options), true);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
    // The message must name the input, not only the reason.
    EXPECT_NE(result.output.find(input.string()), std::string::npos) << result.output;
    EXPECT_EQ(ReadFile(work / "out.wav"), "the old file");
    // Any extra name in the folder, such as a leftover temporary file, fails this.
    EXPECT_EQ(FolderNames(work), before) << "no partial file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertCommandFailure,
    testing::Values(FailureCase{"MissingMp3", "missing.mp3", "", "", "Can't open file"},
                    FailureCase{"Mp3WithoutFrames", "noise.mp3", std::string(500000, '\x55'), "",
                                "File read error while decoding."},
                    FailureCase{"NativeMp3WithoutFrames", "noise.mp3", std::string(500000, '\x55'),
                                "--native", "File read error while decoding."},
                    FailureCase{"NormalizedMp3WithoutFrames", "noise.mp3", std::string(500000, '\x55'),
                                "--normalize", "File read error while decoding."},
                    FailureCase{"EightBitWav", "eight.wav",
                                [] {
                                    std::string bytes = WavBytes(44100, 2, Sine(44100, 2, 100, 440, 100));
                                    // Byte 34 of the 44-byte header is the bits-per-sample field;
                                    // it now says 8 while the data stays 16-bit, and convert must
                                    // refuse it.
                                    bytes[34] = 8;
                                    return bytes;
                                }(),
                                "", "Not supported wave format"},
                    FailureCase{"NotAudio", "cover.jpg", "jpeg", "", "is not supported"}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

TEST(ConvertCommand, AnUnwritableTargetIsSaidSo)
{
    TempFolder home;
    WriteFile(home / "in.wav", WavBytes(44100, 2, Sine(44100, 2, 1000, 440, 100)));
    // The target's parent folder does not exist, so the output cannot be created.
    const auto target = home / "no such folder" / "out.wav";
    const auto result = RunProgram(Convert(home, home / "in.wav", target), true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("The file " + target.string() + " cannot be written: No such file or directory."),
              std::string::npos)
        << result.output;
}

// The decoder held to the reference decodes, through the command a user
// would compare decoders with.
class ConvertCommandConformance : public testing::TestWithParam<std::pair<const char*, std::size_t>> {};

TEST_P(ConvertCommandConformance, NativeOutputMatchesTheReference)
{
    // Each stream in the folder has a .bit file and a .pcm reference of raw 16-bit little-endian
    // interleaved samples.
    const auto folder = TestData() / "mpeg";
    const std::string name = GetParam().first;
    // Stops the test here rather than comparing against an empty reference.
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / (name + ".pcm"))) << name << ".pcm is missing";
    TempFolder home;
    // A name the command takes for an MP3 file.
    std::filesystem::copy_file(folder / (name + ".bit"), home / "stream.mp3");
    const auto result = RunProgram(Convert(home, home / "stream.mp3", home / "native.wav", "--native"), true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Wav ours = ReadWav(home / "native.wav");
    const std::string referenceBytes = ReadFile(folder / (name + ".pcm"));
    // Frames to skip times channels: for the vbrtag stream, the 1105 frames of encoder delay that
    // the reference leaves out.
    const std::size_t skipped = GetParam().second * ours.channels;
    ASSERT_GT(ours.samples.size(), skipped);
    // Only the stretch both decodes share is compared.
    const std::size_t common = std::min(ours.samples.size() - skipped, referenceBytes.size() / 2);
    double squares = 0;
    int largest = 0;
    for (std::size_t i = 0; i < common; ++i) {
        const int reference = static_cast<std::int16_t>(LittleEndianAt(referenceBytes, 2 * i, 2));
        const int difference = ours.samples[skipped + i] - reference;
        squares += double(difference) * difference;
        largest = std::max(largest, std::abs(difference));
    }
    // PSNR against full scale; a perfect match would divide by zero, so it is set to 200. A mean
    // squared error of 0.25 gives about 96.3 dB, and the 93 dB floor allows at most about 0.54.
    const double psnr = squares == 0 ? 200 : 10 * std::log10(32767.0 * 32767.0 / (squares / double(common)));
    EXPECT_GE(psnr, 93.0) << name;
    // No sample may differ from the reference by more than one step.
    EXPECT_LE(largest, 1) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ConvertCommandConformance,
    testing::Values(std::pair{"l1-fl1", 0U}, std::pair{"l1-fl2", 0U}, std::pair{"l1-fl3", 0U},
                    std::pair{"l1-fl4", 0U}, std::pair{"l1-fl5", 0U}, std::pair{"l1-fl6", 0U},
                    std::pair{"l2-fl10", 0U}, std::pair{"l2-fl11", 0U}, std::pair{"l2-fl12", 0U},
                    std::pair{"l2-fl13", 0U}, std::pair{"l2-test32", 0U}, std::pair{"l3-compl", 0U},
                    std::pair{"l3-he_32khz", 0U}, std::pair{"l3-he_44khz", 0U}, std::pair{"l3-he_free", 0U},
                    std::pair{"l3-si", 0U}, std::pair{"l3-si_block", 0U}, std::pair{"l3-si_huff", 0U},
                    std::pair{"M2L3_bitrate_16_all", 0U}, std::pair{"M2L3_bitrate_22_all", 0U},
                    std::pair{"M2L3_bitrate_24_all", 0U},
                    // The reference leaves out the encoder delay the "Info" tag
                    // declares; the tag frame itself carries no audio.
                    std::pair{"l3-nonstandard-sin1k0db_lame_vbrtag", std::size_t{1105}}),
    [](const testing::TestParamInfo<std::pair<const char*, std::size_t>>& test) {
        std::string name = test.param.first;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '_');
        return name;
    });

}  // namespace
}  // namespace velomar::test
