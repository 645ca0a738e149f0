// The mix of decoded samples to 16-bit stereo: integers of two channels or
// fewer pass unchanged, more channels follow ITU-R BS.775 in the order of the
// file's kind, and what is not a 16-bit integer is dithered within a step.
#include "audio/codec/StereoMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velomar::audio::codec {
namespace {

constexpr double kSide = 0.70710678;

std::vector<std::int16_t> Mixed(StereoMix& mix, const std::vector<float>& in, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(mix.Channels()));
    mix.Convert(in, frames, out);
    return out;
}

TEST(StereoMix, SixteenBitStereoAndMonoPassUnchanged)
{
    for (const int channels : {1, 2}) {
        StereoMix mix;
        ASSERT_TRUE(mix.Start(ChannelOrder::FlacWav, channels, true));
        EXPECT_EQ(mix.Channels(), channels);
        const std::vector<float> in{-32768, 32767, 1, -1, 0, 12345};
        const auto frames = in.size() / static_cast<std::size_t>(channels);
        EXPECT_EQ(Mixed(mix, in, frames), (std::vector<std::int16_t>{-32768, 32767, 1, -1, 0, 12345}));
    }
}

struct MixCase {
    const char* name;
    ChannelOrder order;
    std::vector<float> frame;  // one frame in the file's order
    double left;
    double right;
};

class DownMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(DownMix, FollowsTheLayoutOfTheFilesOrder)
{
    const MixCase& c = GetParam();
    StereoMix mix;
    ASSERT_TRUE(mix.Start(c.order, static_cast<int>(c.frame.size()), true));
    EXPECT_EQ(mix.Channels(), 2);
    constexpr std::size_t kFrames = 64;
    std::vector<float> in;
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        in.insert(in.end(), c.frame.begin(), c.frame.end());
    }
    const auto out = Mixed(mix, in, kFrames);
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
        EXPECT_NEAR(out[frame * 2], c.left, 1.5);
        EXPECT_NEAR(out[frame * 2 + 1], c.right, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DownMix,
    ::testing::Values(
        // L R C LFE Ls Rs: the LFE is left out.
        MixCase{"FlacFivePointOne", ChannelOrder::FlacWav, {1000, 3000, 2000, 6000, 4000, 5000},
                1000 + kSide * 2000 + kSide * 4000, 3000 + kSide * 2000 + kSide * 5000},
        // L C R Ls Rs LFE.
        MixCase{"VorbisFivePointOne", ChannelOrder::Vorbis, {1000, 2000, 3000, 4000, 5000, 6000},
                1000 + kSide * 2000 + kSide * 4000, 3000 + kSide * 2000 + kSide * 5000},
        MixCase{"VorbisThree", ChannelOrder::Vorbis, {1000, 2000, 3000}, 1000 + kSide * 2000, 3000 + kSide * 2000},
        MixCase{"Quad", ChannelOrder::FlacWav, {1000, 2000, 3000, 4000}, 1000 + kSide * 3000, 2000 + kSide * 4000},
        // A loud mix saturates rather than wrapping round.
        MixCase{"Saturates", ChannelOrder::FlacWav, {30000, -30000, 30000}, 32767, -30000 + kSide * 30000}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(StereoMix, UnknownLayoutsAreRefused)
{
    StereoMix mix;
    EXPECT_FALSE(mix.Start(ChannelOrder::FlacWav, 9, true));
    EXPECT_FALSE(mix.Start(ChannelOrder::Vorbis, 0, false));
}

// A value halfway between two steps comes out as either, about as often:
// dither, not rounding; and the same input gives the same bits every time.
TEST(StereoMix, FractionsAreDitheredAlikeEveryTime)
{
    constexpr std::size_t kFrames = 20000;
    const std::vector<float> in(kFrames * 2, 100.5f);
    StereoMix first;
    ASSERT_TRUE(first.Start(ChannelOrder::FlacWav, 2, false));
    const auto out = Mixed(first, in, kFrames);
    double sum = 0;
    for (const std::int16_t sample : out) {
        ASSERT_GE(sample, 99);
        ASSERT_LE(sample, 102);
        sum += sample;
    }
    EXPECT_NEAR(sum / static_cast<double>(out.size()), 100.5, 0.05);
    StereoMix second;
    ASSERT_TRUE(second.Start(ChannelOrder::FlacWav, 2, false));
    EXPECT_EQ(Mixed(second, in, kFrames), out);
}

}  // namespace
}  // namespace velomar::audio::codec
