// The normalization decision, the gain and the scaling of samples.
#include <gtest/gtest.h>

#include <vector>

#include "audio/normalize/Normalization.h"

namespace velomar::test {
namespace {

using audio::kLeaveTrack;
using audio::kScaleTrack;

// minRatio and maxRatio are the band in percent of 32767, normalizeAdvance switches the band on,
// and scanValue is the expected decision.
struct DecisionCase {
    std::int32_t peak;
    int minRatio;
    int maxRatio;
    int normalizeAdvance;
    std::int32_t scanValue;
};

class Decision : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, ScalesPeaksOutsideTheBand)
{
    const DecisionCase& c = GetParam();
    audio::NormalizeSettings settings;
    settings.minRatio = c.minRatio;
    settings.maxRatio = c.maxRatio;
    settings.normalizeAdvance = c.normalizeAdvance;
    // The band's bounds are truncated and both are inclusive. 90 % of 32767 is 29490.3, which
    // gives 29490, and 99 % is 32439.3, which gives 32439. 50 % is 16383.5, which gives 16383, so
    // 16383 is left and 16382 scaled.
    EXPECT_EQ(audio::DecideScanValue(c.peak, settings), c.scanValue)
        << "peak " << c.peak << " band " << c.minRatio << "-" << c.maxRatio << " advance "
        << c.normalizeAdvance;
}

// With the defaults the band is 29 490 ... 32 439.
INSTANTIATE_TEST_SUITE_P(
    Peaks, Decision,
    testing::Values(DecisionCase{30000, 90, 99, 1, kLeaveTrack}, DecisionCase{20000, 90, 99, 1, kScaleTrack},
                    DecisionCase{32767, 90, 99, 1, kScaleTrack}, DecisionCase{29490, 90, 99, 1, kLeaveTrack},
                    DecisionCase{29489, 90, 99, 1, kScaleTrack}, DecisionCase{32439, 90, 99, 1, kLeaveTrack},
                    DecisionCase{32440, 90, 99, 1, kScaleTrack}, DecisionCase{16383, 50, 100, 1, kLeaveTrack},
                    DecisionCase{16382, 50, 100, 1, kScaleTrack},
                    // Without the restriction every track is scaled.
                    DecisionCase{30000, 90, 99, 0, kScaleTrack},
                    DecisionCase{20000, 90, 99, 0, kScaleTrack}));

struct PeakCase {
    std::int32_t smallest;
    std::int32_t largest;
    std::int32_t peak;
};

class Peak : public testing::TestWithParam<PeakCase> {};

TEST_P(Peak, IsTheLargerMagnitudeKeptInSixteenBits)
{
    // The larger magnitude is kept, and -32768 becomes 32767 to fit. A track of all zeros counts
    // as full scale, so it is never lifted.
    EXPECT_EQ(audio::PeakFromExtremes(GetParam().smallest, GetParam().largest), GetParam().peak);
}

INSTANTIATE_TEST_SUITE_P(Extremes, Peak,
                         testing::Values(PeakCase{-100, 50, 100}, PeakCase{-50, 100, 100},
                                         PeakCase{0, 0, 32767}, PeakCase{-32768, 30000, 32767},
                                         PeakCase{-32767, 0, 32767}, PeakCase{0, 1, 1}));

TEST(TrackGain, BringsThePeakToTheRatio)
{
    EXPECT_DOUBLE_EQ(audio::TrackGain(32767, 97), 0.97);
    // The gain is ratio % of 32767 over the peak: 0.97 × 32767 / 29489 is about 1.0778.
    EXPECT_NEAR(audio::TrackGain(29489, 97), 1.0778, 0.0001);
    // A ratio above 100 is allowed and takes the peak past full scale before any clipping.
    EXPECT_DOUBLE_EQ(audio::TrackGain(16000, 110) * 16000, 1.10 * 32767);
}

TEST(TrackScale, NeedsNormalizationOnAndAKnownPeak)
{
    audio::SourceInfo track;
    track.peak = 20000;
    audio::NormalizeSettings settings;
    EXPECT_FALSE(audio::TrackScale(track, settings).has_value()) << "peak not known yet";
    track.peakKnown = true;
    // The defaults have normalization on and a band that 20000 falls below, so the track is
    // scaled.
    EXPECT_TRUE(audio::TrackScale(track, settings).has_value());
    settings.enabled = false;
    EXPECT_FALSE(audio::TrackScale(track, settings).has_value());
    settings.enabled = true;
    settings.minRatio = 50;
    // With the lower bound at 16383, a peak of 20000 lies inside the band and is left alone.
    EXPECT_FALSE(audio::TrackScale(track, settings).has_value()) << "the decision follows the current ratios";
}

struct ScaleCase {
    double gain;
    std::vector<std::int16_t> before;
    std::vector<std::int16_t> after;
};

class Scaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scaling, RoundsHalfUpAndSaturates)
{
    std::vector<std::int16_t> samples = GetParam().before;
    // Each sample is multiplied, has 0.5 added, is truncated toward zero and then clipped to 16
    // bits. At 0.97: -100 gives -96.5 and so -96, and 32767 gives 31784.49 and so 31784. At 1.5,
    // 21845 gives 32768 and clips to 32767. At 1.0, -32768 gives -32767.5 and so -32767.
    audio::ScaleSamples(samples, GetParam().gain);
    EXPECT_EQ(samples, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Gains, Scaling,
    testing::Values(ScaleCase{0.97, {0, 100, -100, 32767, -32768}, {0, 97, -96, 31784, -31784}},
                    // Adding one half before truncating toward zero rounds negative
                    // products up: -1 stays no further from zero than 0.

                    ScaleCase{
                        1.5, {3, -3, 21845, 21846, -21846, -21847}, {5, -4, 32767, 32767, -32768, -32768}},
                    ScaleCase{1.2, {30000, -30000, 32767, -32768}, {32767, -32768, 32767, -32768}},
                    ScaleCase{1.0, {1, -1, 32767, -32768}, {1, 0, 32767, -32767}}));

}  // namespace
}  // namespace velomar::test
