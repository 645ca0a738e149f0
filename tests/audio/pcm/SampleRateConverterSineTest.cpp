// Holds the converter to an independent reference: sox renders the same sine
// at the source rate and at 44 100 Hz; the converted source must match the
// reference render in frequency and level, with a clean waveform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <ostream>
#include <string>

#include "Conversion.h"
#include "audio/pcm/SampleRateConverter.h"
#include "support/TempFolder.h"

namespace velomar::audio::pcm {
namespace {

using test::Samples;

constexpr double kToneHz = 1000.0;
constexpr int kSeconds = 3;

bool SoxAvailable()
{
    return std::system("sox --version > /dev/null 2>&1") == 0;
}

// A stereo sine of kSeconds at `rate`, rendered by sox without dither.
Samples RenderSine(const velomar::test::TempFolder& folder, std::uint32_t rate)
{
    const auto file = folder / ("sine-" + std::to_string(rate) + ".raw");
    const std::string command = "sox -D -n -r " + std::to_string(rate) +
                                " -c 2 -b 16 -e signed-integer -t raw '" + file.string() + "' synth " +
                                std::to_string(kSeconds) + " sine " +
                                std::to_string(static_cast<int>(kToneHz)) + " gain -1 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    const std::string bytes = velomar::test::ReadFile(file);
    Samples samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The best fit of a kToneHz sine at 44 100 Hz to one channel, leaving out 10 ms
// at each end: its amplitude, phase and what remains beside it.
struct SineFit {
    double amplitude;
    double phase;
    double snrDb;
};

SineFit FitTone(const Samples& samples, std::size_t channel)
{
    const std::size_t frames = samples.size() / 2;
    const std::size_t margin = kCdSampleRate / 100;
    const double omega = 2 * std::numbers::pi * kToneHz / kCdSampleRate;
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (std::size_t n = margin; n + margin < frames; ++n) {
        const double s = std::sin(omega * static_cast<double>(n));
        const double c = std::cos(omega * static_cast<double>(n));
        const double y = samples[2 * n + channel];
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += y * s;
        yc += y * c;
    }
    const double determinant = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / determinant;
    const double b = (yc * ss - ys * sc) / determinant;
    double signal = 0, residual = 0;
    for (std::size_t n = margin; n + margin < frames; ++n) {
        const double fit =
            a * std::sin(omega * static_cast<double>(n)) + b * std::cos(omega * static_cast<double>(n));
        const double error = samples[2 * n + channel] - fit;
        signal += fit * fit;
        residual += error * error;
    }
    return {std::hypot(a, b), std::atan2(b, a), 10 * std::log10(signal / residual)};
}

// Bounds a little wider than measured: linear interpolation blurs and dims a
// tone the more, the fewer source frames carry each period.
struct RateCase {
    std::uint32_t rate;
    double minSnrDb;
    double maxLevelChangeDb;
};

void PrintTo(const RateCase& rateCase, std::ostream* out)
{
    *out << rateCase.rate << " Hz";
}

class ConvertedSine : public ::testing::TestWithParam<RateCase> {};

TEST_P(ConvertedSine, KeepsFrequencyAndLevelOfTheReferenceRender)
{
    if (!SoxAvailable()) {
        FAIL() << "sox is not installed (scripts/install-deps.sh installs it)";
    }
    const auto [rate, minSnrDb, maxLevelChangeDb] = GetParam();
    const velomar::test::TempFolder folder;
    const Samples source = RenderSine(folder, rate);
    const Samples reference = RenderSine(folder, kCdSampleRate);
    ASSERT_EQ(source.size(), 2u * kSeconds * rate);
    ASSERT_EQ(reference.size(), 2u * kSeconds * kCdSampleRate);

    const Samples converted = test::ConvertBySeconds(source, rate);

    ASSERT_EQ(converted.size(), reference.size());
    const SineFit expected = FitTone(reference, 0);
    for (std::size_t channel = 0; channel < 2; ++channel) {
        const SineFit fit = FitTone(converted, channel);
        // A tone that drifted in frequency would leave most of itself beside
        // the fixed-frequency fit over three seconds.
        EXPECT_GT(fit.snrDb, minSnrDb) << rate << " Hz";
        EXPECT_NEAR(20 * std::log10(fit.amplitude / expected.amplitude), 0.0, maxLevelChangeDb)
            << rate << " Hz";
        // In time to within a source frame: below 44 100 Hz the output starts
        // less than a frame early, above it on time.
        const double frameAngle = 2 * std::numbers::pi * kToneHz / rate;
        EXPECT_NEAR(fit.phase, expected.phase, frameAngle) << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ConvertedSine,
                         ::testing::Values(RateCase{8000, 29, 0.6}, RateCase{11025, 33, 0.3},
                                           RateCase{16000, 41, 0.15}, RateCase{22050, 42, 0.07},
                                           RateCase{24000, 48, 0.07}, RateCase{32000, 53, 0.04},
                                           RateCase{37800, 55, 0.03}, RateCase{48000, 60, 0.02},
                                           RateCase{96000, 72, 0.01}),
                         [](const auto& rateCase) { return std::to_string(rateCase.param.rate); });

}  // namespace
}  // namespace velomar::audio::pcm
