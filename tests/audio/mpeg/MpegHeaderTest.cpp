/*
 * Checks how single MPEG audio frame headers are parsed into their bit fields, frame length, bit
 * rate, version, sample rate, samples per frame and padding. It also checks which headers are
 * rejected, and how free-format frames (bit-rate index 0) get their length from the distance to
 * the next header. Each test builds frames with test::Frame and feeds their bytes to
 * ParseFrameHeader or ParseFrameHeaderWithBitrate, which return the frame length without its
 * padding slot, or 0 when no frame is found.
 */
#include "audio/mpeg/MpegHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MpegFixtures.h"

namespace velomar::audio::mpeg {
namespace {

// Views the string's bytes as unsigned; the pointer is valid only while the string lives and stays
// unchanged.
const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

TEST(MpegHeaderTest, DecodesEveryFieldFromItsBits)
{
    // 0xFF 0xFB 0x92 0xA7: MPEG-1 Layer III without CRC, 128 kbit/s, 44.1 kHz,
    // padded, dual channel, mode extension 2, not copyrighted, original,
    // emphasis 3.
    const std::string bytes = test::Frame(0xFB, 0x92, 0xA7, 418);
    MpegHeader header{};
    // The frame is 418 bytes but 417 comes back, because the returned length leaves out the
    // padding slot: 144 × 128 000 / 44 100 = 417.96, truncated to 417, and the padding byte is
    // reported separately by PaddingBytes.
    ASSERT_EQ(ParseFrameHeader(Bytes(bytes), bytes.size(), header), 417);
    EXPECT_EQ(header.sync, 1);
    EXPECT_EQ(header.id, 1);
    EXPECT_EQ(header.layer, kLayerIII);
    EXPECT_EQ(header.protection, 1);
    EXPECT_EQ(header.bitrateIndex, 9);
    EXPECT_EQ(header.sampleRateIndex, 0);
    EXPECT_EQ(header.padding, 1);
    EXPECT_EQ(header.private_, 0);
    EXPECT_EQ(header.mode, kDualChannel);
    EXPECT_EQ(header.modeExtension, 2);
    EXPECT_EQ(header.copyright, 0);
    EXPECT_EQ(header.original, 1);
    EXPECT_EQ(header.emphasis, 3);
    EXPECT_EQ(PaddingBytes(header), 1);

    // The second header sets the one-bit fields to the opposite values, so each field is shown to
    // come from its own bit and not from a default.
    const std::string other = test::Frame(0xE2, 0x85, 0xC8, 400);
    ASSERT_GT(ParseFrameHeader(Bytes(other), other.size(), header), 0);
    EXPECT_EQ(header.sync, 2);
    EXPECT_EQ(header.id, 0);
    EXPECT_EQ(header.protection, 0);
    EXPECT_EQ(header.sampleRateIndex, 1);
    EXPECT_EQ(header.padding, 0);
    EXPECT_EQ(header.private_, 1);
    EXPECT_EQ(header.mode, kSingleChannel);
    EXPECT_EQ(header.copyright, 1);
}

// One valid header with the length, bit rate and stream values it must decode to.
struct FrameCase {
    const char* name;
    std::uint8_t b1, b2, b3;
    int length;   // without the padding slot
    int bitrate;  // bit/s
    int version;
    int sampleRate;
    int samplesPerFrame;
    int paddingBytes;
};

class FrameLengthTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameLengthTest, LengthBitrateRateAndSamplesFollowVersionAndLayer)
{
    const FrameCase& c = GetParam();
    // 3 000 bytes hold the longest frame in the table, so the whole frame is always available.
    const std::string bytes = test::Frame(c.b1, c.b2, c.b3, 3000);
    MpegHeader header{};
    // -1 is a sentinel, so the check shows that the call writes the bit rate.
    int bitrate = -1;
    EXPECT_EQ(ParseFrameHeaderWithBitrate(Bytes(bytes), bytes.size(), header, bitrate), c.length);
    EXPECT_EQ(bitrate, c.bitrate);
    EXPECT_EQ(VersionValue(header), c.version);
    EXPECT_EQ(SampleRate(header), c.sampleRate);
    EXPECT_EQ(SamplesPerFrame(header), c.samplesPerFrame);
    EXPECT_EQ(PaddingBytes(header), c.paddingBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, FrameLengthTest,
    ::testing::Values(FrameCase{"Mpeg1LayerIII", 0xFB, 0x90, 0x64, 417, 128000, kVersion1, 44100, 1152, 0},
                      FrameCase{"Mpeg2LayerIIIPadded", 0xF3, 0x82, 0xC0, 208, 64000, kVersion2, 22050, 576,
                                1},
                      FrameCase{"Mpeg25LayerIII", 0xE3, 0x84, 0x00, 384, 64000, kVersion25, 12000, 576, 0},
                      FrameCase{"Mpeg1LayerII", 0xFD, 0xC4, 0x00, 768, 256000, kVersion1, 48000, 1152, 0},
                      FrameCase{"Mpeg2LayerII", 0xF5, 0xA8, 0x00, 864, 96000, kVersion2, 16000, 1152, 0},
                      FrameCase{"Mpeg1LayerIPadded", 0xFF, 0xC2, 0x00, 416, 384000, kVersion1, 44100, 384, 4},
                      FrameCase{"Mpeg2LayerI", 0xF7, 0x90, 0x00, 312, 144000, kVersion2, 22050, 384, 0},
                      FrameCase{"Mpeg1LayerIII32k", 0xFB, 0x18, 0x00, 144, 32000, kVersion1, 32000, 1152, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A header that must yield no frame. The first three header bytes are given, and `available` caps
// how many bytes the parser may read.
struct InvalidCase {
    const char* name;
    std::uint8_t b0, b1, b2;
    std::size_t available;
};

class InvalidHeaderTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidHeaderTest, YieldsNoFrame)
{
    const InvalidCase& c = GetParam();
    std::string bytes = test::Frame(c.b1, c.b2, 0x00, 2000);
    // The frame is built with a valid first byte, then byte 0 is overwritten so that the first
    // byte can be the one under test.
    bytes[0] = static_cast<char>(c.b0);
    MpegHeader header{};
    int bitrate = -1;
    EXPECT_EQ(ParseFrameHeaderWithBitrate(Bytes(bytes), c.available, header, bitrate), 0);
    // On failure the bit rate is reset to 0, not left at the caller's -1.
    EXPECT_EQ(bitrate, 0);
}

INSTANTIATE_TEST_SUITE_P(Headers, InvalidHeaderTest,
                         ::testing::Values(InvalidCase{"NoSyncByte", 0xFE, 0xFB, 0x90, 2000},
                                           InvalidCase{"SyncNibbleD", 0xFF, 0xDB, 0x90, 2000},
                                           InvalidCase{"ReservedLayer", 0xFF, 0xF9, 0x90, 2000},
                                           InvalidCase{"ReservedVersion", 0xFF, 0xEB, 0x90, 2000},
                                           InvalidCase{"InvalidBitrateIndex", 0xFF, 0xFB, 0xF0, 2000},
                                           InvalidCase{"ReservedSampleRate", 0xFF, 0xFB, 0x9C, 2000},
                                           InvalidCase{"FewerThanFourBytes", 0xFF, 0xFB, 0x90, 3}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Free-format frames: MPEG-1 Layer III, 44.1 kHz, bit-rate index 0.
std::string FreeFormatStream(const std::vector<std::pair<std::size_t, bool>>& lengthsAndPadding)
{
    std::string stream;
    for (const auto& [length, padded] : lengthsAndPadding) {
        // A padded frame carries one extra byte, so the distance between headers is the frame
        // length plus its padding slot.
        stream += test::Frame(0xFB, padded ? 0x02 : 0x00, 0x00, length + (padded ? 1 : 0));
    }
    return stream;
}

TEST(FreeFormatTest, LengthIsTheDistanceToTheNextHeaderLessItsPaddingSlot)
{
    MpegHeader header{};
    int bitrate = 0;
    const std::string plain = FreeFormatStream({{600, false}, {600, false}, {600, false}});
    EXPECT_EQ(ParseFrameHeaderWithBitrate(Bytes(plain), plain.size(), header, bitrate), 600);
    // The free-format bit rate comes from the measured length: 600 × 8 × 44 100 / 1 152 = 183 750
    // bit/s.
    EXPECT_EQ(bitrate, 600 * 8 * 44100 / 1152);

    const std::string padded = FreeFormatStream({{600, true}, {600, false}, {600, true}});
    // The first frame is 601 bytes and padded; 601 less its 1-byte slot gives 600.
    EXPECT_EQ(ParseFrameHeader(Bytes(padded), padded.size(), header), 600);
}

TEST(FreeFormatTest, LayerIPaddingSlotIsFourBytes)
{
    std::string stream = test::Frame(0xFF, 0x02, 0x00, 404) + test::Frame(0xFF, 0x00, 0x00, 400);
    stream += test::Frame(0xFF, 0x00, 0x00, 400);
    MpegHeader header{};
    int bitrate = 0;
    EXPECT_EQ(ParseFrameHeaderWithBitrate(Bytes(stream), stream.size(), header, bitrate), 400);
    EXPECT_EQ(bitrate, 400 * 8 * 44100 / 384);
}

TEST(FreeFormatTest, GivesUpWithoutASecondHeaderInReach)
{
    MpegHeader header{};
    const std::string lone = FreeFormatStream({{600, false}}) + std::string(3000, '\0');
    // Zero bytes follow the only header, so no next header exists and no length can be found.
    EXPECT_EQ(ParseFrameHeader(Bytes(lone), lone.size(), header), 0);

    // Headers 2 100 bytes apart are beyond the search.
    const std::string farApart = FreeFormatStream({{2100, false}, {2100, false}, {2100, false}});
    EXPECT_EQ(ParseFrameHeader(Bytes(farApart), farApart.size(), header), 0);

    // The next header lies beyond what may be examined.
    const std::string stream = FreeFormatStream({{600, false}, {600, false}});
    // Only 550 bytes may be read, so the second header at byte 600 is out of reach even though it
    // is in the buffer.
    EXPECT_EQ(ParseFrameHeader(Bytes(stream), 550, header), 0);
}

}  // namespace
}  // namespace velomar::audio::mpeg
