/*
 * Tests the WAV header probe and the chunk reader by building RIFF WAVE files byte by byte. Le16
 * and Le32 encode fields, FormatBody and the Fmt variants make format chunks, and Wave joins
 * chunks into a file with pad bytes and a RIFF size that can be overridden. The fixture writes
 * each file into a temp folder and probes it. Tests then check the SourceInfo that ProbeWavFile
 * fills, or the exact error text it returns. The last test feeds ReadWavLayout a stream directly
 * and checks where the data chunks lie.
 */
#include "audio/wav/WavProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "audio/wav/WavChunks.h"
#include "support/TempFolder.h"

namespace velomar::audio::wav {
namespace {

std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte i takes bits 8i to 8i + 7, so 0x12345678 becomes 78 56 34 12.
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::string Le16(std::uint16_t value)
{
    // The low two bytes of the 32-bit encoding are the 16-bit little-endian value.
    return Le32(value).substr(0, 2);
}

struct Chunk {
    std::string id;
    std::string body;
    std::optional<std::uint32_t> statedSize;  // when it is not the body's size
};

std::string FormatBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // For 2 channels of 16 bits, blockAlign is 4 and the byte rate is 44100 × 4 = 176400. The body
    // is the 16-byte PCM layout with tag 1.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    return Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * blockAlign) + Le16(blockAlign) + Le16(bits);
}

Chunk Fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits = 16)
{
    return {"fmt ", FormatBody(channels, rate, bits), std::nullopt};
}

// A format chunk with another format tag.
Chunk TaggedFmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate)
{
    // Only the first two bytes, the tag, are replaced. Channels, rate and 16 bits stay as
    // FormatBody writes them.
    return {"fmt ", Le16(tag) + FormatBody(channels, rate, 16).substr(2), std::nullopt};
}

// WAVE_FORMAT_EXTENSIBLE whose sub-format GUID stands for `subFormat`
// (1 PCM, 3 IEEE float).
Chunk ExtensibleFmt(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate)
{
    const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // After the 16 base bytes come cbSize 22, 16 valid bits, a channel mask, and the 16-byte
    // sub-format GUID (two code bytes plus the 14-byte tail), 40 bytes in all.
    return {"fmt ",
            Le16(0xFFFE) + FormatBody(channels, rate, 16).substr(2) + Le16(22) + Le16(16) + Le32(3) +
                Le16(subFormat) + guidTail,
            std::nullopt};
}

Chunk Data(std::size_t bytes, std::optional<std::uint32_t> statedSize = std::nullopt)
{
    // The body is filler of a single repeated byte. statedSize lets the chunk header claim a size
    // other than the bytes present.
    return {"data", std::string(bytes, '\x11'), statedSize};
}

// A RIFF WAVE file of the chunks; odd-sized chunks get their pad byte.
std::string Wave(const std::vector<Chunk>& chunks, std::optional<std::uint32_t> riffSize = std::nullopt)
{
    std::string body = "WAVE";
    for (const Chunk& chunk : chunks) {
        // A chunk's stated size leaves out its pad byte, but the RIFF size, taken from body,
        // includes it and the "WAVE" tag.
        body += chunk.id + Le32(chunk.statedSize.value_or(static_cast<std::uint32_t>(chunk.body.size())));
        body += chunk.body;
        if (chunk.body.size() % 2 == 1) {
            body += '\0';
        }
    }
    return "RIFF" + Le32(riffSize.value_or(static_cast<std::uint32_t>(body.size()))) + body;
}

class WavProbeTest : public ::testing::Test {
protected:
    // Writes the bytes under name in the temp folder and probes that path, so error texts can be
    // matched against path_.
    bool Probe(const std::string& bytes, const std::string& name = "song.wav")
    {
        path_ = folder_ / name;
        test::WriteFile(path_, bytes);
        return ProbeFile(path_);
    }

    bool ProbeFile(const std::filesystem::path& path)
    {
        // probed_ is reset before each probe so nothing carries over. track_ keeps pointing at
        // probed_.source because probed_ is a member that is assigned, never moved.
        probed_ = ProbedSource{};
        return ProbeWavFile(path, probed_, error_);
    }

    test::TempFolder folder_;
    std::string error_;
    std::filesystem::path path_;
    ProbedSource probed_;
    const SourceInfo* track_ = &probed_.source;
};

struct LengthCase {
    const char* name;
    std::string file;
    std::int64_t cdBytes;
    std::uint32_t sampleRate;
    bool stereo;
    const char* formatText;
};

class WavLengthTest : public WavProbeTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(WavLengthTest, LengthAndFormatComeFromTheHeader)
{
    const LengthCase& c = GetParam();
    ASSERT_TRUE(Probe(c.file)) << error_;
    EXPECT_EQ(track_->cdBytes, c.cdBytes);
    EXPECT_EQ(track_->sampleRate, c.sampleRate);
    EXPECT_EQ(track_->stereo, c.stereo);
    EXPECT_EQ(track_->formatText, c.formatText);
    EXPECT_TRUE(track_->lengthExact);
    EXPECT_EQ(track_->kind, SourceKind::Wav);
}

// One second of CD audio is 44100 frames × 2 channels × 2 bytes.
constexpr std::int64_t kSecond = 176400;

// cdBytes is the whole seconds of audio plus one, times kSecond. 1764000 bytes at 44100 Hz stereo
// is 10 s, giving 11, and 96000 bytes of 48000 Hz mono is 1 s, giving 2. Streamed sizes of all
// ones or zero and a data chunk cut short are measured by the bytes the file holds, and two data
// chunks add up.
INSTANTIATE_TEST_SUITE_P(
    Files, WavLengthTest,
    ::testing::Values(
        // Ten seconds exactly: eleven on the layout.
        LengthCase{"TenSecondsStereo", Wave({Fmt(2, 44100), Data(1764000)}), 11 * kSecond, 44100, true,
                   "44100hz, 16 Bits,  Stereo"},
        LengthCase{"Mono22050", Wave({Fmt(1, 22050), Data(441000)}), 11 * kSecond, 22050, false,
                   "22050hz, 16 Bits,  Single channel"},
        LengthCase{"Mono48000", Wave({Fmt(1, 48000), Data(96000)}), 2 * kSecond, 48000, false,
                   "48000hz, 16 Bits,  Single channel"},
        LengthCase{"ListBeforeData",
                   Wave({Fmt(2, 44100), {"LIST", std::string(26, 'i'), {}}, Data(3 * kSecond)}), 4 * kSecond,
                   44100, true, "44100hz, 16 Bits,  Stereo"},
        LengthCase{"OddChunkPadded",
                   Wave({{"junk", "abc", {}}, Fmt(2, 44100), {"note", "x", {}}, Data(kSecond)}), 2 * kSecond,
                   44100, true, "44100hz, 16 Bits,  Stereo"},
        LengthCase{"TwoDataChunks", Wave({Fmt(2, 44100), Data(kSecond), {"LIST", "1234", {}}, Data(kSecond)}),
                   3 * kSecond, 44100, true, "44100hz, 16 Bits,  Stereo"},
        LengthCase{"StreamedAllOnes", Wave({Fmt(2, 44100), Data(2 * kSecond, 0xFFFFFFFF)}, 0xFFFFFFFF),
                   3 * kSecond, 44100, true, "44100hz, 16 Bits,  Stereo"},
        LengthCase{"StreamedZero", Wave({Fmt(2, 44100), Data(2 * kSecond, 0)}, 0), 3 * kSecond, 44100, true,
                   "44100hz, 16 Bits,  Stereo"},
        LengthCase{"CutShort", Wave({Fmt(2, 44100), Data(kSecond + 1000, 10 * kSecond)}), 2 * kSecond, 44100,
                   true, "44100hz, 16 Bits,  Stereo"},
        // Six channels (5.1) are measured by their frames, 3 s of them, and are
        // not stereo: they burn down-mixed, and the source check lists them.
        LengthCase{"SixChannels", Wave({Fmt(6, 44100), Data(3 * 44100 * 12)}), 4 * kSecond, 44100, false,
                   "PCM 16 Bits, 44100hz, 6 channels, down-mixed to stereo"},
        LengthCase{"FourChannels48000", Wave({Fmt(4, 48000), Data(2 * 48000 * 8)}), 3 * kSecond, 48000, false,
                   "PCM 16 Bits, 48000hz, 4 channels, down-mixed to stereo"},
        // A header that says 0 Hz is measured at 44 100 Hz but shown as it is.
        LengthCase{"RateZero", Wave({Fmt(2, 0), Data(kSecond / 2)}), kSecond, 0, true,
                   "0hz, 16 Bits,  Stereo"},
        // WAVE_FORMAT_EXTENSIBLE of PCM samples is PCM.
        LengthCase{"ExtensiblePcm", Wave({ExtensibleFmt(1, 2, 44100), Data(kSecond)}), 2 * kSecond, 44100, true,
                   "44100hz, 16 Bits,  Stereo"},
        // The highest rate the resampler takes.
        LengthCase{"Rate768000", Wave({Fmt(2, 768000), Data(768000 * 4)}), 2 * kSecond, 768000, true,
                   "768000hz, 16 Bits,  Stereo"},
        // Four channels pass; their bytes count as stereo bytes.
        // Four channels: a second of frames, down-mixed, listed as not stereo.
        LengthCase{"FourChannels", Wave({Fmt(4, 44100), Data(2 * kSecond)}), 2 * kSecond, 44100, false,
                   "PCM 16 Bits, 44100hz, 4 channels, down-mixed to stereo"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WavProbeTest, SourceIsTitledByTheFileName)
{
    // The title drops only the final extension and keeps the inner dot and spaces. The artist
    // stays empty.
    ASSERT_TRUE(Probe(Wave({Fmt(2, 44100), Data(4)}), "Side A.take 2.wav")) << error_;
    EXPECT_EQ(probed_.texts.title, "Side A.take 2");
    EXPECT_TRUE(probed_.texts.artist.empty());
    EXPECT_EQ(track_->path, path_);
}

struct RefusedCase {
    const char* name;
    std::string file;
    const char* text;  // with %s for the path
};

class WavRefusedTest : public WavProbeTest, public ::testing::WithParamInterface<RefusedCase> {};

// The first %s is replaced by the path, and the whole error must match exactly.
TEST_P(WavRefusedTest, GivesTheTextWithThePath)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(Probe(c.file));
    std::string expected = c.text;
    expected.replace(expected.find("%s"), 2, path_.string());
    EXPECT_EQ(error_, expected);
}

constexpr const char* kUnsupported =
    "Wave format of file %s is not supported. Must in 44100Hz, 16 bits, stereo format.";
constexpr const char* kReadError = "Read file %s error.\n";
constexpr const char* kFloat = "The WAV file %s holds no PCM samples (format tag 3): only 16-bit PCM can be burned.";

// Format problems give kUnsupported, even a 12-byte fmt body or a missing fmt chunk, while bytes
// that end inside the RIFF header or the fmt chunk give kReadError. Non-PCM tags are named in the
// text: an extensible chunk cut at 18 bytes reports tag 65534 because its sub-format cannot be
// read. The rate text shows the stated rate unsigned, up to 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Files, WavRefusedTest,
    ::testing::Values(RefusedCase{"EightBit", Wave({Fmt(2, 44100, 8), Data(100)}), kUnsupported},
                      RefusedCase{"TwentyFourBit", Wave({Fmt(2, 44100, 24), Data(120)}), kUnsupported},
                      RefusedCase{"NoChannels", Wave({Fmt(0, 44100), Data(100)}), kUnsupported},
                      RefusedCase{"ShortFormat", Wave({{"fmt ", FormatBody(2, 44100, 16).substr(0, 12), {}}}),
                                  kUnsupported},
                      RefusedCase{"NoFormat", Wave({Data(100)}), kUnsupported},
                      RefusedCase{"NotRiff", "RIFX" + Wave({Fmt(2, 44100), Data(4)}).substr(4), kUnsupported},
                      RefusedCase{"NotWave", Wave({Fmt(2, 44100), Data(4)}).replace(8, 4, "AVI "),
                                  kUnsupported},
                      RefusedCase{"ShorterThanItsRiffHeader", "RIFF\x10\x00", kReadError},
                      RefusedCase{"FormatCutShort", Wave({Fmt(2, 44100)}).substr(0, 30), kReadError},
                      RefusedCase{"FloatSamples", Wave({TaggedFmt(3, 2, 44100), Data(100)}), kFloat},
                      RefusedCase{"AdpcmSamples", Wave({TaggedFmt(2, 2, 44100), Data(100)}),
                                  "The WAV file %s holds no PCM samples (format tag 2): only 16-bit PCM can be "
                                  "burned."},
                      RefusedCase{"ExtensibleFloat", Wave({ExtensibleFmt(3, 2, 44100), Data(100)}),
                                  "The WAV file %s holds no PCM samples (format tag 65534): only 16-bit PCM can "
                                  "be burned."},
                      RefusedCase{"ExtensibleCutShort",
                                  Wave({{"fmt ", ExtensibleFmt(1, 2, 44100).body.substr(0, 18), {}}, Data(100)}),
                                  "The WAV file %s holds no PCM samples (format tag 65534): only 16-bit PCM can "
                                  "be burned."},
                      RefusedCase{"RateAboveTheResampler", Wave({Fmt(2, 768001), Data(100)}),
                                  "The WAV file %s has a sample rate of 768001 Hz: rates from 1 to 768000 Hz can "
                                  "be burned."},
                      RefusedCase{"RateOfFourGigahertz", Wave({Fmt(2, 4294967295U), Data(100)}),
                                  "The WAV file %s has a sample rate of 4294967295 Hz: rates from 1 to 768000 Hz "
                                  "can be burned."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WavProbeTest, AFileThatCannotBeOpenedIsNamed)
{
    const auto missing = folder_ / "missing.wav";
    EXPECT_FALSE(ProbeFile(missing));
    // The open failure message ends with a period and a newline.
    EXPECT_EQ(error_, "Can't open file " + missing.string() + ".\n");
}

TEST_F(WavProbeTest, StreamedFilesLongerThanFourGigabytesKeepTheirLength)
{
    // A sparse file: 5 GiB of silence behind a streamed header.
    const auto path = folder_ / "long.wav";
    // With an empty body and every size all ones, only the file size can give the length.
    test::WriteFile(path, Wave({Fmt(2, 44100), Data(0, 0xFFFFFFFF)}, 0xFFFFFFFF));
    const std::uint64_t headerBytes = std::filesystem::file_size(path);
    std::error_code error;
    // Extending the file adds 5 GiB of zeros past the header, beyond any 32-bit size. A filesystem
    // that refuses this fails the test instead of skipping it.
    std::filesystem::resize_file(path, headerBytes + (std::uint64_t{5} << 30), error);
    if (error) {
        FAIL() << "no room for a sparse file: " << error.message();
    }
    ASSERT_TRUE(ProbeFile(path)) << error_;
    const auto dataBytes = static_cast<std::int64_t>(std::uint64_t{5} << 30);
    // 5 GiB / 176400 is 30435 whole seconds, so cdBytes is 30436 × kSecond and must not wrap at 4
    // GiB.
    EXPECT_EQ(track_->cdBytes, (dataBytes / kSecond + 1) * kSecond);
}

TEST(WavChunksTest, DataChunksSayWhereTheSamplesAre)
{
    std::istringstream in(Wave({{"LIST", "abc", {}}, Fmt(1, 32000), Data(10), Data(6)}));
    WavLayout wav;
    ASSERT_EQ(ReadWavLayout(in, wav), WavReadResult::Ok);
    EXPECT_EQ(wav.format.channels, 1);
    EXPECT_EQ(wav.format.sampleRate, 32000U);
    EXPECT_EQ(wav.format.bitsPerSample, 16);
    ASSERT_EQ(wav.data.size(), 2U);
    // RIFF header 12, LIST 8 + 3 + pad, fmt 8 + 16, data header 8.
    EXPECT_EQ(wav.data[0].offset, 12U + 12 + 24 + 8);
    EXPECT_EQ(wav.data[0].size, 10U);
    // The first body is 10 bytes, which is even, so there is no pad, and the next data body starts
    // after those 10 bytes and an 8-byte header.
    EXPECT_EQ(wav.data[1].offset, wav.data[0].offset + 10 + 8);
    // DataBytes sums the data chunks: 10 + 6.
    EXPECT_EQ(wav.DataBytes(), 16U);
}

}  // namespace
}  // namespace velomar::audio::wav
