#include "audio/decoder/MpegDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "BitWriter.h"
#include "audio/decoder/LayerThreeHuffman.h"
#include "audio/decoder/SynthesisFilterbank.h"

namespace velomar::audio {
namespace {

using test::BitWriter;

// The version lives in two fields: sync 2 with id 0 is MPEG 2.5, sync 1 with id 1 is MPEG-1, and
// sync 1 with id 0 is MPEG-2; protection 1 means no CRC follows the header.
mpeg::MpegHeader MakeHeader(int version, int layer, int bitrateIndex, int sampleRateIndex, int mode)
{
    mpeg::MpegHeader header{};
    header.sync = version == mpeg::kVersion25 ? 2 : 1;
    header.id = version == mpeg::kVersion1 ? 1 : 0;
    header.layer = layer;
    header.protection = 1;
    header.bitrateIndex = bitrateIndex;
    header.sampleRateIndex = sampleRateIndex;
    header.mode = mode;
    return header;
}

struct InitCase {
    const char* what;
    mpeg::MpegHeader header;
    bool accepted;
};

class InitTest : public testing::TestWithParam<InitCase> {};

TEST_P(InitTest, AcceptsOnlyDecodableStreams)
{
    MpegDecoder decoder;
    // The second argument is the length of the first frame, which matters for free format.
    EXPECT_EQ(decoder.Init(GetParam().header, 400), GetParam().accepted) << GetParam().what;
}

// For MPEG-1 Layer II, the cases accept 32, 48, 56 and 80 kbit/s only in single channel and 224 to
// 384 kbit/s only with two channels, as the standard allows; the MPEG-2 case has no such limit.
// Bit-rate index 15 is refused, index 0 is free format, and the MPEG 2.5 cases pass only Layer
// III.
INSTANTIATE_TEST_SUITE_P(
    Streams, InitTest,
    testing::Values(
        InitCase{"reserved layer 0", MakeHeader(mpeg::kVersion1, 0, 9, 0, mpeg::kStereo), false},
        InitCase{"Layer II, reserved sample rate", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 9, 3, mpeg::kStereo), false},
        InitCase{"Layer III, reserved sample rate", MakeHeader(mpeg::kVersion1, mpeg::kLayerIII, 9, 3, mpeg::kStereo), false},
        InitCase{"Layer II, 32 kbit/s stereo", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 1, 0, mpeg::kStereo), false},
        InitCase{"Layer II, 56 kbit/s joint stereo", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 3, 0, mpeg::kJointStereo),
                 false},
        InitCase{"Layer II, 80 kbit/s dual channel", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 5, 0, mpeg::kDualChannel),
                 false},
        InitCase{"Layer II, 384 kbit/s mono", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 14, 0, mpeg::kSingleChannel), false},
        InitCase{"Layer II, 224 kbit/s mono", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 11, 1, mpeg::kSingleChannel), false},
        InitCase{"Layer II, 32 kbit/s mono", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 1, 0, mpeg::kSingleChannel), true},
        InitCase{"Layer II, 384 kbit/s stereo", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 14, 2, mpeg::kStereo), true},
        InitCase{"Layer II, free format", MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 0, 0, mpeg::kStereo), true},
        InitCase{"Layer II, MPEG-2 8 kbit/s stereo", MakeHeader(mpeg::kVersion2, mpeg::kLayerII, 1, 0, mpeg::kStereo), true},
        InitCase{"invalid bit rate", MakeHeader(mpeg::kVersion1, mpeg::kLayerIII, 15, 0, mpeg::kStereo), false},
        InitCase{"MPEG 2.5 Layer II", MakeHeader(mpeg::kVersion25, mpeg::kLayerII, 8, 0, mpeg::kStereo), false},
        InitCase{"MPEG 2.5 Layer III", MakeHeader(mpeg::kVersion25, mpeg::kLayerIII, 8, 2, mpeg::kStereo), true},
        InitCase{"Layer I", MakeHeader(mpeg::kVersion1, mpeg::kLayerI, 12, 0, mpeg::kStereo), true}));

struct InfoCase {
    mpeg::MpegHeader header;
    int channels;
    int outValues;
    int sampleRate;
};

class StreamInfoTest : public testing::TestWithParam<InfoCase> {};

TEST_P(StreamInfoTest, DescribesTheOutput)
{
    MpegDecoder decoder;
    ASSERT_TRUE(decoder.Init(GetParam().header, 321));
    // outValues is samples per frame times channels: Layer I 384 x 2 = 768, MPEG-1 Layer II 1152 x
    // 1, MPEG-1 Layer III 1152 x 2 = 2304, MPEG-2 and 2.5 Layer III 576 per channel.
    const MpegStreamInfo info = decoder.GetInfo();
    EXPECT_EQ(info.channels, GetParam().channels);
    EXPECT_EQ(info.outValues, GetParam().outValues);
    EXPECT_EQ(info.sampleRate, GetParam().sampleRate);
    // frameBytes reports the first-frame length passed to Init.
    EXPECT_EQ(info.frameBytes, 321);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamInfoTest,
    testing::Values(InfoCase{MakeHeader(mpeg::kVersion1, mpeg::kLayerI, 12, 0, mpeg::kStereo), 2, 768, 44100},
                    InfoCase{MakeHeader(mpeg::kVersion1, mpeg::kLayerII, 4, 1, mpeg::kSingleChannel), 1, 1152, 48000},
                    InfoCase{MakeHeader(mpeg::kVersion1, mpeg::kLayerIII, 9, 2, mpeg::kDualChannel), 2, 2304, 32000},
                    InfoCase{MakeHeader(mpeg::kVersion2, mpeg::kLayerIII, 8, 0, mpeg::kSingleChannel), 1, 576, 22050},
                    InfoCase{MakeHeader(mpeg::kVersion25, mpeg::kLayerIII, 8, 2, mpeg::kJointStereo), 2, 1152, 8000}));

// MPEG-1 Layer III, 128 kbit/s, 44 100 Hz, single channel: 417 bytes, 418
// with the padding slot; 17 bytes of side information.
constexpr std::size_t kMonoFrameBytes = 417;

struct GranuleFields {
    int part23Length = 0;
    int bigValues = 0;
    int globalGain = 0;
    int table = 0;
};

// Builds a mono frame with an empty scale-factor part, where each granule's Huffman table and
// lengths are chosen by the caller; everything from byte 21 on is main data filled with
// mainDataByte.
std::vector<std::uint8_t> MonoLayerThreeFrame(int mainDataBegin, bool padded, const GranuleFields& first,
                                              const GranuleFields& second, std::uint8_t mainDataByte)
{
    BitWriter writer;
    // Sync and MPEG-1 Layer III without CRC (0xFFFB), bit-rate index 9 (128 kbit/s), 44 100 Hz,
    // the padding bit, then 0xC4: single channel, original, no emphasis.
    writer.Put(0xFFFB, 16).Put(0x9, 4).Put(0, 2).Put(padded ? 1 : 0, 1).Put(0, 1).Put(0xC4, 8);
    // main_data_begin (9 bits), private bits (5) and scale-factor reuse (4) start the 17 bytes of
    // side information.
    writer.Put(static_cast<std::uint32_t>(mainDataBegin), 9).Put(0, 5).Put(0, 4);
    for (const GranuleFields& granule : {first, second}) {
        // Each granule takes 59 bits; with two granules and the 18 bits above that makes the 136
        // bits, 17 bytes, of mono side information.
        writer.Put(static_cast<std::uint32_t>(granule.part23Length), 12)
            .Put(static_cast<std::uint32_t>(granule.bigValues), 9)
            .Put(static_cast<std::uint32_t>(granule.globalGain), 8)
            .Put(0, 4)  // scalefac_compress: no scale-factor bits
            .Put(0, 1)  // no window switching
            .Put(static_cast<std::uint32_t>(granule.table), 5)
            .Put(static_cast<std::uint32_t>(granule.table), 5)
            .Put(static_cast<std::uint32_t>(granule.table), 5)
            .Put(15, 4)
            .Put(7, 3)
            .Put(0, 3);
    }
    const std::size_t size = kMonoFrameBytes + (padded ? 1 : 0);
    std::vector<std::uint8_t> frame = writer.Bytes(size);
    // Byte 21 is the 4-byte header plus 17 bytes of side information.
    std::fill(frame.begin() + 21, frame.end(), mainDataByte);
    return frame;
}

void InitMonoLayerThree(MpegDecoder& decoder)
{
    // 144 x 128 000 / 44 100 = 417.96, so an unpadded frame is 417 bytes.
    ASSERT_TRUE(decoder.Init(MakeHeader(mpeg::kVersion1, mpeg::kLayerIII, 9, 0, mpeg::kSingleChannel), 417));
}

TEST(LayerThreeReservoirTest, FrameReachingBackBeforeTheStreamIsOneSilentFrame)
{
    for (const bool padded : {false, true}) {
        MpegDecoder decoder;
        InitMonoLayerThree(decoder);
        // main_data_begin 100 points 100 bytes before this frame, where nothing has been decoded
        // yet.
        const auto frame = MonoLayerThreeFrame(100, padded, {}, {}, 0x22);
        // Prefilled with non-zero values, so silence must actually be written, not just left in
        // place.
        std::vector<std::int16_t> pcm(1152, 0x7777);
        const DecodedFrame decoded = decoder.DecodeFrame(frame.data(), frame.size(), pcm.data());
        // The padding slot is consumed too; produced counts bytes, 1152 16-bit samples making
        // 2304.
        EXPECT_EQ(decoded.consumed, padded ? 418 : 417);
        EXPECT_EQ(decoded.produced, 1152 * 2);
        EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [](std::int16_t sample) { return sample == 0; }));
    }
}

bool Silent(const std::int16_t* begin, const std::int16_t* end)
{
    return std::all_of(begin, end, [](std::int16_t sample) { return sample == 0; });
}

// Table 1 codes the pair (0, 1) as 001; with a 0 sign bit every 0x22 byte
// holds two such pairs, so 288 pairs take 1152 bits.
TEST(LayerThreeGranuleTest, GranuleTooShortForItsCodesIsSilentAndTheNextReadsFromItsOwnStart)
{
    // 1152 bits is exactly the 288 pairs of four bits each, gain 180 so the output is clearly
    // audible.
    const GranuleFields loud{1152, 288, 180, 1};
    for (const bool firstTooShort : {false, true}) {
        SCOPED_TRACE(firstTooShort ? "first granule too short" : "both granules whole");
        GranuleFields first = loud;
        if (firstTooShort) {
            // A zero length with 288 big values cannot hold the codes. The second granule starts
            // at the sum of earlier lengths, here the first bit of main data, which decodes alike
            // since every byte is 0x22.
            first.part23Length = 0;
        }
        MpegDecoder decoder;
        InitMonoLayerThree(decoder);
        const auto frame = MonoLayerThreeFrame(0, false, first, loud, 0x22);
        std::vector<std::int16_t> pcm(1152);
        ASSERT_EQ(decoder.DecodeFrame(frame.data(), frame.size(), pcm.data()).consumed, 417);
        // Only the first granule's 576 samples go silent, and only when it is too short.
        EXPECT_EQ(Silent(pcm.data(), pcm.data() + 576), firstTooShort);
        EXPECT_FALSE(Silent(pcm.data() + 576, pcm.data() + 1152));
    }
}

TEST(DecodeFrameTest, RefusesFramesItCannotDecode)
{
    std::vector<std::int16_t> pcm(2304);
    const auto frame = MonoLayerThreeFrame(0, false, {}, {}, 0);
    {
        MpegDecoder decoder;
        // Before Init, any frame is refused.
        EXPECT_EQ(decoder.DecodeFrame(frame.data(), frame.size(), pcm.data()).consumed, 0) << "before Init";
    }
    MpegDecoder decoder;
    InitMonoLayerThree(decoder);
    // One byte short of the length the header implies.
    EXPECT_EQ(decoder.DecodeFrame(frame.data(), frame.size() - 1, pcm.data()).consumed, 0)
        << "frame cut short";

    auto wrongSync = frame;
    wrongSync[1] = 0xE3;  // 0xFFE: MPEG 2.5, not accepted in an MPEG-1 stream
    EXPECT_EQ(decoder.DecodeFrame(wrongSync.data(), wrongSync.size(), pcm.data()).consumed, 0);

    auto noSync = frame;
    // 0x7F clears the top bit of the sync word.
    noSync[0] = 0x7F;
    EXPECT_EQ(decoder.DecodeFrame(noSync.data(), noSync.size(), pcm.data()).consumed, 0);

    auto badBitrate = frame;
    // 0xF0 sets bit-rate index 15, which is invalid.
    badBitrate[2] = 0xF0;
    EXPECT_EQ(decoder.DecodeFrame(badBitrate.data(), badBitrate.size(), pcm.data()).consumed, 0);

    // Free format with a first-frame length of 20 bytes: too short for the
    // header and 17 bytes of side information.
    MpegDecoder freeFormat;
    ASSERT_TRUE(freeFormat.Init(MakeHeader(mpeg::kVersion1, mpeg::kLayerIII, 0, 0, mpeg::kSingleChannel), 20));
    auto shortFrame = frame;
    // Byte 2 at 0x00 gives bit-rate index 0, free format, so the length comes from Init.
    shortFrame[2] = 0x00;
    EXPECT_EQ(freeFormat.DecodeFrame(shortFrame.data(), 20, pcm.data()).consumed, 0);
    // The refusals above leave the decoder's state usable for the next whole frame.
    EXPECT_EQ(decoder.DecodeFrame(frame.data(), frame.size(), pcm.data()).consumed, 417) << "still decodes";
}

// Layer I, 384 kbit/s, 44 100 Hz, dual channel (416 bytes): channel 0 has
// subband 0 at full allocation, channel 1 nothing.
TEST(DecodeFrameTest, DualChannelDecodesAsTwoInterleavedChannels)
{
    BitWriter writer;
    writer.Put(0xFFFF, 16).Put(12, 4).Put(0, 4).Put(0x80, 8);
    // Allocations alternate channel by channel for each of the 32 subbands: 64 four-bit fields,
    // the other 63 left at zero.
    writer.Put(14, 4);  // subband 0, channel 0: 15-bit samples
    for (int i = 1; i < 64; ++i) {
        writer.Put(0, 4);
    }
    // A 6-bit scale-factor index is present only for the one allocated subband.
    writer.Put(10, 6);
    for (int slot = 0; slot < 12; ++slot) {
        writer.Put(30000, 15);
    }
    const auto frame = writer.Bytes(416);
    MpegDecoder decoder;
    mpeg::MpegHeader header = MakeHeader(mpeg::kVersion1, mpeg::kLayerI, 12, 0, mpeg::kDualChannel);
    ASSERT_TRUE(decoder.Init(header, 416));
    ASSERT_EQ(decoder.GetInfo().outValues, 768);
    std::vector<std::int16_t> pcm(768);
    // The same frame is decoded three times, each call producing 768 values as 1536 bytes.
    for (int repeat = 0; repeat < 3; ++repeat) {
        ASSERT_EQ(decoder.DecodeFrame(frame.data(), frame.size(), pcm.data()).produced, 768 * 2);
    }
    bool leftSounds = false;
    for (std::size_t i = 0; i < pcm.size(); i += 2) {
        leftSounds = leftSounds || pcm[i] != 0;
        // Odd positions belong to channel 1, which had no allocation and must stay silent.
        EXPECT_EQ(pcm[i + 1], 0) << i;
    }
    EXPECT_TRUE(leftSounds);
}

struct PcmCase {
    float value;
    std::int16_t sample;
};

TEST(ToPcmSampleTest, TruncatesTowardZeroAndClips)
{
    // The cases cover truncation toward zero on both signs, clipping at both limits, infinity to
    // the top, and NaN to zero.
    const PcmCase cases[] = {{-0.9f, 0},
                             {-1.5f, -1},
                             {0.9f, 0},
                             {1.5f, 1},
                             {32766.9f, 32766},
                             {32767.0f, 32767},
                             {40000.0f, 32767},
                             {-32767.9f, -32767},
                             {-32768.0f, -32768},
                             {-1.0e9f, -32768},
                             {std::numeric_limits<float>::infinity(), 32767},
                             {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const PcmCase& c : cases) {
        EXPECT_EQ(decoder::ToPcmSample(c.value), c.sample) << c.value;
    }
    // The row conversion gives the same, whichever position a value has.
    for (std::size_t shift = 0; shift < 32; shift += 5) {
        std::array<float, 32> values{};
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            values[(i + shift) % 32] = cases[i].value;
        }
        std::array<std::int16_t, 32> samples{};
        decoder::ToPcmSamples(values, samples);
        for (std::size_t i = 0; i < 32; ++i) {
            EXPECT_EQ(samples[i], decoder::ToPcmSample(values[i])) << values[i];
        }
    }
}

// A full-scale square wave in the lowest subband: once the window has
// filled, every sample sits at the clip level of its half-wave, never
// wrapped to the other sign.
TEST(SynthesisFilterbankTest, FullScaleSquareWaveClipsWithoutWrapping)
{
    decoder::SynthesisFilterbank filterbank;
    filterbank.Reset();
    std::vector<std::int16_t> pcm(32);
    // Forty slots at each level let the window fill; the sign flips so both clip levels and the
    // turn between them are checked.
    for (const float level : {8.0f, -8.0f, 8.0f}) {
        std::array<float, 32> subbands{};
        subbands[0] = level;
        for (int slot = 0; slot < 40; ++slot) {
            // The last argument is the step between output samples, here 1 for plain output.
            filterbank.SynthesizePolyphase(subbands.data(), pcm.data(), 1);
        }
        const std::int16_t expected = level > 0 ? std::int16_t{32767} : std::int16_t{-32768};
        EXPECT_TRUE(std::all_of(pcm.begin(), pcm.end(), [&](std::int16_t sample) {
            return sample == expected;
        })) << level;
    }
}

// Slots synthesized in a row (four through the matrixing at once, a short
// group at the end) come out exactly as one slot at a time.
TEST(SynthesisFilterbankTest, SlotsInARowMatchOneAtATime)
{
    for (const std::size_t count : {std::size_t{18}, std::size_t{7}, std::size_t{1}}) {
        std::vector<float> slots(count * 32);
        for (std::size_t i = 0; i < slots.size(); ++i) {
            slots[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.37) * 3000.0);
        }
        decoder::SynthesisFilterbank together;
        decoder::SynthesisFilterbank single;
        together.Reset();
        single.Reset();
        std::vector<std::int16_t> fromRow(count * 32 * 2);
        std::vector<std::int16_t> fromSingles(count * 32 * 2);
        // Three rounds check that the history carried from call to call also matches.
        for (int round = 0; round < 3; ++round) {
            // Output starts at position 1 with a step of 2, as the second channel of interleaved
            // output; even positions stay zero in both vectors.
            together.Synthesize(slots.data(), count, fromRow.data() + 1, 2);
            for (std::size_t slot = 0; slot < count; ++slot) {
                single.SynthesizePolyphase(slots.data() + slot * 32, fromSingles.data() + 1 + slot * 64, 2);
            }
            EXPECT_EQ(fromRow, fromSingles) << count << " slots, round " << round;
        }
    }
}

struct OverrunCase {
    std::size_t position;
    std::size_t endBit;
    bool overran;
};

TEST(OverrunGuardTest, TriggersOnceTheByteAtEndPlus39BitsWouldBeLoaded)
{
    // With an end of 800, positions up to 807 pass and 808 trips the guard; at an end of 0 the
    // same holds at 7 and 8.
    const OverrunCase cases[] = {{800, 800, false}, {807, 800, false}, {808, 800, true},
                                 {0, 0, false},     {7, 0, false},     {8, 0, true}};
    for (const OverrunCase& c : cases) {
        EXPECT_EQ(decoder::OverranGranule(c.position, c.endBit), c.overran) << c.position << " " << c.endBit;
    }
}

}  // namespace
}  // namespace velomar::audio
