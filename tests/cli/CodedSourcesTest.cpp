// FLAC, Ogg Vorbis and Opus sources through velomar-cli, each made at test
// time by the field's own encoder and held to that field's own decoder:
// exact lengths in `info`, `convert` against `flac -d`, `oggdec` and
// `opusdec`, 24-bit dither, the 5.1 down-mix (of FLAC and WAV alike), damaged
// and cut-off streams refused with the file and the time, the MD5 signature,
// and a burn of every kind onto the image recorder.
#include "support/CueImage.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

bool ToolInstalled(const std::string& name)
{
    return RunProgram("command -v " + name + " >/dev/null").exitCode == 0;
}

// A WAV file's format and samples, wherever its data chunk stands (the
// decoders of the field write other headers than ours). 16 and 24 bits.
struct Pcm {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0;
    std::vector<std::int32_t> samples;
    std::size_t Frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

Pcm ReadPcm(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    Pcm pcm;
    std::size_t offset = 12;
    int bits = 16;
    while (offset + 8 <= bytes.size()) {
        const std::string id = bytes.substr(offset, 4);
        const std::uint32_t size = LittleEndianAt(bytes, offset + 4, 4);
        if (id == "fmt ") {
            pcm.channels = static_cast<std::uint16_t>(LittleEndianAt(bytes, offset + 10, 2));
            pcm.rate = LittleEndianAt(bytes, offset + 12, 4);
            bits = static_cast<int>(LittleEndianAt(bytes, offset + 22, 2));
        } else if (id == "data") {
            const int width = bits / 8;
            const std::size_t end = std::min<std::size_t>(bytes.size(), offset + 8 + size);
            for (std::size_t at = offset + 8; at + static_cast<std::size_t>(width) <= end; at += static_cast<std::size_t>(width)) {
                const std::uint32_t raw = LittleEndianAt(bytes, at, width);
                const int shift = 32 - bits;
                pcm.samples.push_back(static_cast<std::int32_t>(raw << shift) >> shift);
            }
            break;
        }
        offset += 8 + size + (size & 1U);
    }
    return pcm;
}

// The largest difference between two sample lists of equal length.
std::int32_t LargestDifference(const std::vector<std::int32_t>& left, const std::vector<std::int32_t>& right)
{
    std::int32_t largest = 0;
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        largest = std::max(largest, std::abs(left[i] - right[i]));
    }
    return largest;
}

class CodedSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"sox", "flac", "metaflac", "oggenc", "oggdec", "opusenc", "opusdec", "lame"}) {
            if (!ToolInstalled(tool)) {
                FAIL() << tool << " is not installed (scripts/install-deps.sh installs it)";
            }
        }
    }

    ProgramResult Cli(const std::string& args) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted((folder_ / "home").string()) +
                              " " + args + " </dev/null",
                          true);
    }

    std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

    // Runs a tool of the field; the test fails when it does.
    void Tool(const std::string& commandLine) const
    {
        const auto result = RunProgram(commandLine, true);
        ASSERT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    }

    // Music enough for a lossy encoder: two tones a fifth apart, one per
    // channel, and a little noise, at `rate` Hz, `channels`, `bits`.
    std::filesystem::path Music(const std::string& name, int rate, int channels, int bits, double seconds) const
    {
        const auto wav = Path(name + ".wav");
        Tool("sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b " +
             std::to_string(bits) + " " + ShellQuoted(wav.string()) + " synth " + std::to_string(seconds) +
             " sine 440 sine 660 sine 330 sine 550 sine 220 sine 880 gain -9");
        return wav;
    }

    std::filesystem::path Flac(const std::filesystem::path& wav, const std::string& options = "") const
    {
        auto flac = wav;
        flac.replace_extension(".flac");
        Tool("flac -s -f " + options + " -o " + ShellQuoted(flac.string()) + " " + ShellQuoted(wav.string()));
        return flac;
    }

    // `convert`, the CD audio a burn sends, or with "--native" the decoder's
    // own samples; the exit code and what was written.
    ProgramResult Convert(const std::filesystem::path& source, const std::filesystem::path& out,
                          const std::string& options = "") const
    {
        return Cli("convert " + ShellQuoted(source.string()) + " -o " + ShellQuoted(out.string()) + " " + options);
    }

    Pcm Converted(const std::filesystem::path& source, const std::string& options = "") const
    {
        const auto out = Path(source.filename().string() + options + ".out.wav");
        const auto result = Convert(source, out, options);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadPcm(out);
    }

    // A line of `info`'s report, after its label.
    std::string InfoField(const std::string& report, const std::string& label) const
    {
        const auto at = report.find(label + ":");
        if (at == std::string::npos) {
            return {};
        }
        const auto start = report.find_first_not_of(' ', at + label.size() + 1);
        return report.substr(start, report.find('\n', start) - start);
    }

    TempFolder folder_;
};

// A 16-bit FLAC is the WAV it was made of, sample for sample; the burn's CD
// audio of it is the burn's CD audio of that WAV; `info` counts its samples.
TEST_F(CodedSources, SixteenBitFlacIsBitExactWithItsWavAndFlacDecode)
{
    const auto wav = Music("cd", 44100, 2, 16, 3.5);
    const auto flac = Flac(wav);
    Tool("flac -s -d -f -o " + ShellQuoted(Path("flac-d.wav").string()) + " " + ShellQuoted(flac.string()));

    const Pcm native = Converted(flac, "--native");
    const Pcm field = ReadPcm(Path("flac-d.wav"));
    ASSERT_EQ(native.Frames(), 154350u);
    EXPECT_EQ(native.rate, 44100u);
    EXPECT_EQ(native.channels, 2);
    EXPECT_EQ(native.samples, field.samples);
    EXPECT_EQ(native.samples, ReadPcm(wav).samples);
    EXPECT_EQ(Converted(flac).samples, Converted(wav).samples);

    const auto info = Cli("info " + ShellQuoted(flac.string()));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(InfoField(info.output, "Samples"), "154350");
    EXPECT_EQ(InfoField(info.output, "Kind"), "flac");
    EXPECT_EQ(InfoField(info.output, "Sample rate"), "44100 Hz");
    EXPECT_EQ(InfoField(info.output, "Channels"), "stereo");
    // 3.5 s rounds up to the next whole second above, as for WAV: 4 s.
    EXPECT_EQ(InfoField(info.output, "CD bytes"), std::to_string(4 * 176400));
}

// A FLAC made from a pipe says 0 samples in its header: they are counted.
TEST_F(CodedSources, FlacWithoutASampleCountIsCountedByDecoding)
{
    const auto wav = Music("piped", 44100, 2, 16, 1.25);
    const auto flac = Path("piped.flac");
    // Written to a pipe, flac cannot go back to fill the count in.
    Tool("cat " + ShellQuoted(wav.string()) + " | flac -s -c --force-raw-format --endian=little --sign=signed "
         "--channels=2 --bps=16 --sample-rate=44100 - | cat > " + ShellQuoted(flac.string()) + " && "
         "test \"$(metaflac --show-total-samples " + ShellQuoted(flac.string()) + ")\" = 0");
    const auto info = Cli("info " + ShellQuoted(flac.string()));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // The raw read takes the WAV's 44-byte header as 11 frames of audio.
    EXPECT_EQ(InfoField(info.output, "Samples"), std::to_string(55125 + 11));
}

// 24 bits become 16 with triangular dither: never further than one and a
// half steps from the exact value, centred on it, and not a plain rounding.
TEST_F(CodedSources, TwentyFourBitFlacIsDitheredToSixteen)
{
    const auto wav = Music("hires", 96000, 2, 24, 1.0);
    const auto flac = Flac(wav);
    const Pcm source = ReadPcm(wav);
    const Pcm native = Converted(flac, "--native");
    ASSERT_EQ(native.samples.size(), source.samples.size());
    double errorSum = 0;
    std::size_t unlikeRounding = 0;
    for (std::size_t i = 0; i < source.samples.size(); ++i) {
        const double exact = source.samples[i] / 256.0;
        const double error = native.samples[i] - exact;
        ASSERT_LE(std::abs(error), 1.5) << "sample " << i;
        errorSum += error;
        unlikeRounding += native.samples[i] != std::lround(exact) ? 1U : 0U;
    }
    EXPECT_LT(std::abs(errorSum / static_cast<double>(source.samples.size())), 0.05);
    EXPECT_GT(unlikeRounding, source.samples.size() / 10);
    // The same file converted twice gives the same bits: a burn and its
    // verify, or `convert`, agree.
    EXPECT_EQ(Converted(flac, "--native").samples, native.samples);
}

// Six channels (L R C LFE Ls Rs) are mixed to two as ITU-R BS.775 has it:
// centre and surrounds at -3 dB, the LFE left out. A WAV of six channels is
// measured by its frames and mixed the same way, and a FLAC of it gives the
// very same CD audio.
TEST_F(CodedSources, SixChannelFlacAndWavAreDownMixedAlike)
{
    constexpr std::size_t kFrames = 3 * 44100;
    std::vector<std::int16_t> samples(kFrames * 6);
    const double pitches[6] = {300, 500, 700, 50, 900, 1100};
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        for (std::size_t channel = 0; channel < 6; ++channel) {
            samples[frame * 6 + channel] = static_cast<std::int16_t>(std::lround(
                6000 * std::sin(2 * std::numbers::pi * pitches[channel] * static_cast<double>(frame) / 44100)));
        }
    }
    const auto wav = Path("surround.wav");
    WriteFile(wav, WavBytes(44100, 6, samples));
    // The file's six channels in their usual order, as flac is told.
    const auto flac = Flac(wav, "--channel-map=none");

    for (const auto& source : {wav, flac}) {
        SCOPED_TRACE(source.string());
        const auto info = Cli("info " + ShellQuoted(source.string()));
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_EQ(InfoField(info.output, "CD bytes"), std::to_string(4 * 176400)) << info.output;
        EXPECT_EQ(InfoField(info.output, "Channels"), "6 (down-mixed to stereo)");
        const Pcm mixed = Converted(source, "--native");
        ASSERT_EQ(mixed.channels, 2);
        ASSERT_EQ(mixed.Frames(), kFrames);
        std::vector<std::int32_t> expected(kFrames * 2);
        for (std::size_t frame = 0; frame < kFrames; ++frame) {
            const std::int16_t* in = &samples[frame * 6];
            const double side = std::numbers::sqrt2 / 2;
            expected[frame * 2] = static_cast<std::int32_t>(std::lround(in[0] + side * in[2] + side * in[4]));
            expected[frame * 2 + 1] = static_cast<std::int32_t>(std::lround(in[1] + side * in[2] + side * in[5]));
        }
        EXPECT_LE(LargestDifference(mixed.samples, expected), 2);
    }
    EXPECT_EQ(Converted(wav).samples, Converted(flac).samples);
}

// Vorbis within its decoders' agreement: the length to the sample of
// `oggdec`, the samples within a dither step or two of it.
TEST_F(CodedSources, VorbisAgreesWithOggdecToTheSample)
{
    struct Case {
        const char* name;
        int rate;
        int channels;
    };
    for (const Case& c : {Case{"vorbis-stereo", 44100, 2}, Case{"vorbis-mono22", 22050, 1}}) {
        SCOPED_TRACE(c.name);
        const auto wav = Music(c.name, c.rate, c.channels, 16, 2.3);
        const auto ogg = Path(std::string(c.name) + ".ogg");
        Tool("oggenc -Q -q 4 -t 'Vorbis Title' -a 'Vorbis Artist' -l 'Vorbis Album' -o " + ShellQuoted(ogg.string()) +
             " " + ShellQuoted(wav.string()));
        Tool("oggdec -Q -o " + ShellQuoted(Path("oggdec.wav").string()) + " " + ShellQuoted(ogg.string()));
        const Pcm field = ReadPcm(Path("oggdec.wav"));
        const Pcm native = Converted(ogg, "--native");
        EXPECT_EQ(native.rate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(native.channels, c.channels);
        ASSERT_EQ(native.samples.size(), field.samples.size());
        EXPECT_LE(LargestDifference(native.samples, field.samples), 2);

        const auto info = Cli("info " + ShellQuoted(ogg.string()));
        ASSERT_EQ(info.exitCode, 0) << info.output;
        EXPECT_EQ(InfoField(info.output, "Samples"), std::to_string(field.Frames()));
        EXPECT_EQ(InfoField(info.output, "Title"), "Vorbis Title");
        EXPECT_EQ(InfoField(info.output, "Artist"), "Vorbis Artist");
        EXPECT_EQ(InfoField(info.output, "Album"), "Vorbis Album");
        // At 22 050 Hz every frame becomes two of CD audio.
        const Pcm cd = Converted(ogg);
        EXPECT_EQ(cd.rate, 44100u);
        EXPECT_EQ(cd.Frames(), field.Frames() * 44100 / static_cast<std::size_t>(c.rate));
    }
}

// Opus decodes at 48 kHz, pre-skip removed: `opusdec` at 48 kHz gives as many
// samples and nearly the same; CD audio is that converted to 44 100 Hz.
TEST_F(CodedSources, OpusAgreesWithOpusdecAndIsConvertedFromFortyEightKilohertz)
{
    const auto wav = Music("opus", 48000, 2, 16, 2.7);
    const auto opus = Path("opus.opus");
    Tool("opusenc --quiet --title 'Opus Title' --artist 'Opus Artist' " + ShellQuoted(wav.string()) + " " +
         ShellQuoted(opus.string()));
    Tool("opusdec --quiet --rate 48000 --no-dither " + ShellQuoted(opus.string()) + " " +
         ShellQuoted(Path("opusdec.wav").string()));
    const Pcm field = ReadPcm(Path("opusdec.wav"));
    EXPECT_EQ(field.Frames(), 129600u);  // the encoder's input, to the sample
    const Pcm native = Converted(opus, "--native");
    EXPECT_EQ(native.rate, 48000u);
    ASSERT_EQ(native.samples.size(), field.samples.size());
    EXPECT_LE(LargestDifference(native.samples, field.samples), 2);

    const auto info = Cli("info " + ShellQuoted(opus.string()));
    ASSERT_EQ(info.exitCode, 0) << info.output;
    EXPECT_EQ(InfoField(info.output, "Samples"), "129600");
    EXPECT_EQ(InfoField(info.output, "Sample rate"), "48000 Hz");
    EXPECT_EQ(InfoField(info.output, "Title"), "Opus Title");
    EXPECT_EQ(Converted(opus).Frames(), std::size_t{129600} * 44100 / 48000);
}

// A damaged or cut-off stream ends its conversion with a message naming the
// file and the time; nothing is written, nothing is burned as silence.
TEST_F(CodedSources, DamagedAndCutOffStreamsFailNamingTheFileAndTheTime)
{
    const auto flac = Flac(Music("damage", 44100, 2, 16, 4.0));
    const std::string whole = ReadFile(flac);
    const auto vorbisWav = Music("cut", 44100, 2, 16, 4.0);
    const auto ogg = Path("cut.ogg");
    Tool("oggenc -Q -o " + ShellQuoted(ogg.string()) + " " + ShellQuoted(vorbisWav.string()));
    const auto opus = Path("cut.opus");
    Tool("opusenc --quiet " + ShellQuoted(vorbisWav.string()) + " " + ShellQuoted(opus.string()));

    struct Case {
        std::string name;
        std::string bytes;
        std::string says;
    };
    std::string flipped = whole;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
    const std::string oggBytes = ReadFile(ogg);
    const std::string opusBytes = ReadFile(opus);
    const std::vector<Case> cases{
        {"flipped.flac", flipped, "is damaged at 0:0"},
        {"cut.flac", whole.substr(0, whole.size() / 2), "0:0"},
        {"cut.ogg", oggBytes.substr(0, oggBytes.size() * 2 / 3), "ends at 0:0"},
        {"cut.opus", opusBytes.substr(0, opusBytes.size() * 2 / 3), "ends at 0:0"},
        {"not-really.flac", std::string(5000, 'x'), "cannot be read"},
        {"not-really.opus", ReadFile(flac), "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Path(c.name);
        WriteFile(file, c.bytes);
        const auto out = Path(c.name + ".wav");
        const auto result = Convert(file, out);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.output.find(file.string()), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// The cut-off Ogg files are refused when added: their length cannot be trusted.
TEST_F(CodedSources, CutOffOggFilesAreRefusedWhenAdded)
{
    const auto wav = Music("short", 44100, 2, 16, 3.0);
    const auto ogg = Path("short.ogg");
    Tool("oggenc -Q -o " + ShellQuoted(ogg.string()) + " " + ShellQuoted(wav.string()));
    const std::string bytes = ReadFile(ogg);
    WriteFile(ogg, bytes.substr(0, bytes.size() - 100));
    const auto info = Cli("info " + ShellQuoted(ogg.string()));
    EXPECT_NE(info.exitCode, 0);
    EXPECT_NE(info.output.find(ogg.string() + " ends at 0:0"), std::string::npos) << info.output;
}

// A FLAC whose frames are whole but whose MD5 signature is not its audio's:
// `convert` says so and writes nothing.
TEST_F(CodedSources, ConvertReportsAFlacSignatureMismatch)
{
    const auto flac = Flac(Music("signed", 44100, 2, 16, 1.0));
    std::string bytes = ReadFile(flac);
    // "fLaC", the block header, then STREAMINFO: its last 16 bytes are the MD5.
    bytes[8 + 34 - 1] = static_cast<char>(bytes[8 + 34 - 1] ^ 0x01);
    WriteFile(flac, bytes);
    for (const std::string options : {"", "--native"}) {
        const auto out = Path("signed-out" + options + ".wav");
        const auto result = Convert(flac, out, options);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.output.find("MD5 signature of " + flac.string()), std::string::npos) << result.output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// A layout of every kind burned onto the image recorder: each track holds
// what `convert` makes of its file, and cd-info reads each tag's title as
// CD-Text.
TEST_F(CodedSources, BurnOfEveryKindHoldsEachConvertedTrackAndItsTitle)
{
    if (!ToolInstalled("cd-info")) {
        FAIL() << "cd-info is not installed (scripts/install-deps.sh installs it)";
    }
    const auto flacWav = Music("flac-track", 44100, 2, 16, 2.2);
    Tool("flac -s -f -T TITLE='Flac Title' -T ARTIST='Flac Artist' -o " + ShellQuoted(Path("a.flac").string()) +
         " " + ShellQuoted(flacWav.string()));
    Tool("oggenc -Q -t 'Vorbis Title' -a 'Vorbis Artist' -o " + ShellQuoted(Path("b.ogg").string()) + " " +
         ShellQuoted(Music("ogg-track", 44100, 2, 16, 2.6).string()));
    Tool("opusenc --quiet --title 'Opus Title' --artist 'Opus Artist' " +
         ShellQuoted(Music("opus-track", 48000, 2, 16, 1.9).string()) + " " + ShellQuoted(Path("c.opus").string()));
    Tool("lame --quiet -b 128 --tt 'Mpeg Title' --ta 'Mpeg Artist' " +
         ShellQuoted(Music("mp3-track", 44100, 2, 16, 2.1).string()) + " " + ShellQuoted(Path("d.mp3").string()));
    const auto wav = Music("Wave Title", 44100, 2, 16, 1.5);
    const std::vector<std::filesystem::path> sources{Path("a.flac"), Path("b.ogg"), Path("c.opus"), Path("d.mp3"),
                                                     wav};
    std::string quoted;
    for (const auto& source : sources) {
        quoted += " " + ShellQuoted(source.string());
    }
    const auto image = Path("out/disc");
    const auto burn = Cli("burn --image " + ShellQuoted(image.string()) + " --no-normalize --cdtext" + quoted);
    ASSERT_EQ(burn.exitCode, 0) << burn.output;

    const auto starts = CueStarts(ReadFile(image.string() + ".cue"));
    ASSERT_EQ(starts.size(), sources.size());
    std::vector<std::string> converted;
    for (const auto& source : sources) {
        const auto out = Path(source.filename().string() + ".cd.wav");
        const auto result = Convert(source, out);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string bytes = ReadFile(out);
        converted.push_back(bytes.substr(44));
    }
    ExpectTracksHoldTheirAudio(ReadFile(image.string() + ".bin"), starts, converted);

    const auto report =
        RunProgram("cd-info --no-header --no-device-info --no-cddb --cue-file " + ShellQuoted(image.string() + ".cue"),
                   true);
    for (const char* line : {"CD-TEXT for Track  1:\n\tTITLE: Flac Title\n\tPERFORMER: Flac Artist",
                             "CD-TEXT for Track  2:\n\tTITLE: Vorbis Title\n\tPERFORMER: Vorbis Artist",
                             "CD-TEXT for Track  3:\n\tTITLE: Opus Title\n\tPERFORMER: Opus Artist",
                             "CD-TEXT for Track  4:\n\tTITLE: Mpeg Title\n\tPERFORMER: Mpeg Artist",
                             "CD-TEXT for Track  5:\n\tTITLE: Wave Title"}) {
        EXPECT_NE(report.output.find(line), std::string::npos) << line << "\n" << report.output;
    }
}

}  // namespace
}  // namespace velomar::test
