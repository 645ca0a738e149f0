#include "audio/pcm/SampleRateConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Conversion.h"

namespace velomar::audio::pcm {
namespace {

using test::ConvertBySeconds;
using test::ConvertInPieces;
using test::Samples;
using test::StereoNoise;

// The MPEG rates, and rates a WAV file may bring.
const std::vector<std::uint32_t> kRates = {8000,  11025, 12000, 16000, 22050, 24000,
                                           32000, 44100, 48000, 37800, 88200, 96000};

TEST(SampleRateConverter, StepIsTheRoundedSourceAdvancePerOutputFrame)
{
    struct Case {
        std::uint32_t rate;
        std::uint32_t step;
    };
    for (const Case& c : {Case{48000, 35666}, Case{32000, 23777}, Case{22050, 16384}, Case{8000, 5944},
                          Case{16000, 11889}, Case{44100, 32768}}) {
        SampleRateConverter converter;
        ASSERT_TRUE(converter.Start(c.rate));
        EXPECT_EQ(converter.Step(), c.step) << c.rate;
    }
}

TEST(SampleRateConverter, RefusesRatesItCannotConvert)
{
    SampleRateConverter converter;
    EXPECT_FALSE(converter.Start(0));
    EXPECT_FALSE(converter.Start(SampleRateConverter::kMaxSourceRate + 1));

    const Samples source(200, 1000);
    Samples output(200);
    EXPECT_EQ(converter.Convert(source, output), 0u);
    EXPECT_EQ(converter.ConvertFinal(source, output), 0u);
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](std::int16_t s) { return s == 0; }));
}

// The rounded step must not drift from the source: every full second yields
// exactly 44 100 frames however long the track, and the whole track the
// rounded converted length.
TEST(SampleRateConverter, EverySecondYieldsExactlyOneCdSecond)
{
    for (const std::uint32_t rate : kRates) {
        const std::size_t frames = 12 * std::size_t{rate} + rate / 3 + 1;
        std::vector<std::size_t> perSecond;
        const Samples output = ConvertBySeconds(StereoNoise(frames, rate), rate, &perSecond);

        EXPECT_EQ(perSecond, std::vector<std::size_t>(12, kCdSampleRate)) << rate;
        EXPECT_EQ(output.size() / 2, 12 * kCdSampleRate + ConvertedFrameCount(rate / 3 + 1, rate)) << rate;
    }
}

TEST(SampleRateConverter, ConvertedFrameCountRoundsToNearest)
{
    EXPECT_EQ(ConvertedFrameCount(48000, 48000), 44100u);
    EXPECT_EQ(ConvertedFrameCount(1, 48000), 1u);  // 0.91875
    EXPECT_EQ(ConvertedFrameCount(1, 96000), 0u);  // 0.459
    EXPECT_EQ(ConvertedFrameCount(3, 32000), 4u);  // 4.134
    EXPECT_EQ(ConvertedFrameCount(33075, 22050), 66150u);
    EXPECT_EQ(ConvertedFrameCount(1000, 0), 0u);
}

// No frame is lost or read twice at a block boundary: the output depends on
// the source alone, not on how it was cut into calls.
TEST(SampleRateConverter, OutputDoesNotDependOnHowTheSourceIsCut)
{
    const std::vector<std::vector<std::size_t>> cuts = {{1},        {7, 4093}, {997},
                                                        {33333, 2}, {100000},  {48000, 1, 47999}};
    for (const std::uint32_t rate : {8000u, 22050u, 32000u, 44100u, 48000u, 96000u}) {
        const Samples source = StereoNoise(3 * std::size_t{rate} + 1234, rate + 1);
        const Samples bySeconds = ConvertBySeconds(source, rate);
        ASSERT_EQ(bySeconds.size() / 2, ConvertedFrameCount(source.size() / 2, rate));
        for (const auto& cut : cuts) {
            EXPECT_EQ(ConvertInPieces(source, rate, cut), bySeconds) << rate << " Hz, first piece " << cut[0];
        }
    }
}

TEST(SampleRateConverter, PassesTheCdRateThroughUnchanged)
{
    const Samples source = StereoNoise(2 * kCdSampleRate + 5000, 7);
    EXPECT_EQ(ConvertBySeconds(source, kCdSampleRate), source);
}

// Half the CD rate: every other output frame is a source frame, the ones
// between are the rounded means of their neighbours (the first one the mean
// of the silence before the track and its first frame).
TEST(SampleRateConverter, HalfRateInterleavesSourceFramesAndRoundedMeans)
{
    const Samples source = StereoNoise(22050 + 777, 3);
    const Samples output = ConvertBySeconds(source, 22050);
    ASSERT_EQ(output.size(), 2 * source.size());

    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::size_t frame = i / 2;
        const std::size_t channel = i % 2;
        const int before = i < 2 ? 0 : source[i - 2];
        ASSERT_EQ(output[4 * frame + 2 + channel], source[i]) << "frame " << frame;
        ASSERT_EQ(output[4 * frame + channel], (before + source[i] + 1) >> 1) << "frame " << frame;
    }
}

TEST(SampleRateConverter, KeepsTheChannelsApart)
{
    for (const std::uint32_t rate : {11025u, 32000u, 48000u}) {
        for (const std::size_t silent : {0u, 1u}) {
            Samples source = StereoNoise(2 * std::size_t{rate} + 99, rate);
            for (std::size_t i = silent; i < source.size(); i += 2) {
                source[i] = 0;
            }
            const Samples output = ConvertBySeconds(source, rate);
            bool otherChannelHasSound = false;
            for (std::size_t i = 0; i < output.size(); i += 2) {
                EXPECT_EQ(output[i + silent], 0) << rate << " Hz, frame " << i / 2;
                otherChannelHasSound = otherChannelHasSound || output[i + 1 - silent] != 0;
            }
            EXPECT_TRUE(otherChannelHasSound);
        }
    }
}

// Full-scale input must come out at full scale, not wrapped around.
TEST(SampleRateConverter, FullScaleStaysFullScale)
{
    for (const std::uint32_t rate : {8000u, 22050u, 32000u, 48000u, 96000u}) {
        for (const std::int16_t level : {std::int16_t{32767}, std::int16_t{-32768}}) {
            const Samples output = ConvertBySeconds(Samples(2 * (2 * std::size_t{rate} + 500), level), rate);
            // The frames within one source frame of either end may blend the
            // silence around the track.
            const std::size_t edge = 2 * (kCdSampleRate / rate + 1);
            ASSERT_GT(output.size(), 2 * edge);
            for (std::size_t i = edge; i + edge < output.size(); ++i) {
                ASSERT_EQ(output[i], level) << rate << " Hz, sample " << i;
            }
        }
    }
}

// A track whose last part is a single frame: the final call still reaches it.
TEST(SampleRateConverter, OneFrameFinalPartReachesTheLastFrame)
{
    for (const std::uint32_t rate : {8000u, 11025u, 16000u, 22050u, 24000u, 32000u, 48000u}) {
        Samples source(2 * (std::size_t{rate} + 1), 0);
        source[source.size() - 2] = 20000;
        source[source.size() - 1] = -20000;

        const Samples output = ConvertBySeconds(source, rate);

        ASSERT_EQ(output.size() / 2, kCdSampleRate + ConvertedFrameCount(1, rate)) << rate;
        EXPECT_GE(output[output.size() - 2], 10000) << rate;
        EXPECT_LE(output[output.size() - 1], -10000) << rate;
        EXPECT_TRUE(std::all_of(output.begin(), output.begin() + 2 * (kCdSampleRate - 1), [](std::int16_t s) {
            return s == 0;
        })) << rate;
    }
}

TEST(SampleRateConverter, StartBeginsAFreshTrack)
{
    const Samples source = StereoNoise(48000 + 300, 11);
    SampleRateConverter converter;
    converter.Start(32000);
    Samples scratch(2 * kCdSampleRate);
    converter.Convert(StereoNoise(32000, 5), scratch);

    converter.Start(48000);
    Samples output(2 * ConvertedFrameCount(source.size() / 2, 48000));
    const std::size_t first = converter.Convert(std::span(source).first(2 * 48000), output);
    converter.ConvertFinal(std::span(source).subspan(2 * 48000), std::span(output).subspan(2 * first));
    EXPECT_EQ(output, ConvertBySeconds(source, 48000));
}

}  // namespace
}  // namespace velomar::audio::pcm
