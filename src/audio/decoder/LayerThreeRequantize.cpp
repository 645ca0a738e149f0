#include "audio/decoder/LayerThreeRequantize.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace velomar::audio::decoder {
namespace {

// The largest magnitude a line can carry: 15 plus 13 linbits.
constexpr int kMaxMagnitude = 15 + 8191;

constexpr int kLines = 576;

const std::vector<float>& PowersFourThirds()
{
    static const std::vector<float> kPowers = [] {
        std::vector<float> powers(kMaxMagnitude + 1);
        for (std::size_t i = 0; i < powers.size(); ++i) {
            powers[i] = static_cast<float>(std::pow(static_cast<double>(i), 4.0 / 3.0));
        }
        return powers;
    }();
    return kPowers;
}

// 2^(quarterSteps / 4), put together from its exponent and the fraction's
// power: every gain a stream can ask for (steps from about -400 to 45) is a
// normal float.
float Gain(int quarterSteps)
{
    static constexpr float kQuarterPowers[4] = {1.0f, 1.18920711500272f, 1.41421356237310f,
                                                1.68179283050743f};
    const int exponent = std::clamp(quarterSteps >> 2, -126, 127);
    const auto power = std::bit_cast<float>(static_cast<std::uint32_t>(exponent + 127) << 23);
    return kQuarterPowers[quarterSteps & 3] * power;
}

// Extra long-band attenuation applied when preflag is set.
constexpr int kPretab[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};

class LineScaler {
public:
    LineScaler(const QuantizedSpectrum& values, int count, Spectrum& spectrum)
        : values_(values), count_(count), spectrum_(spectrum), powers_(PowersFourThirds())
    {
    }

    void Scale(int from, int to, float gain)
    {
        const int end = std::min(to, count_);
        const float* powers = powers_.data();
        for (int line = from; line < end; ++line) {
            const int value = values_[static_cast<std::size_t>(line)];
            const auto magnitude = static_cast<std::size_t>(std::min(std::abs(value), kMaxMagnitude));
            // The value's sign bit becomes the float's, without a branch.
            const std::uint32_t sign = static_cast<std::uint32_t>(value) & 0x80000000u;
            const float scaled = powers[magnitude] * gain;
            spectrum_[static_cast<std::size_t>(line)] =
                std::bit_cast<float>(std::bit_cast<std::uint32_t>(scaled) | sign);
        }
    }

private:
    const QuantizedSpectrum& values_;
    int count_;
    Spectrum& spectrum_;
    const std::vector<float>& powers_;
};

}  // namespace

void Requantize(const QuantizedSpectrum& values, int count, const GranuleChannel& info,
                const ScaleFactors& factors, const ScaleFactorBands& bands, Spectrum& spectrum)
{
    // Every line below `count` belongs to a band and is scaled below; only
    // the lines past it need clearing.
    std::fill(spectrum.begin() + std::clamp(count, 0, kLines), spectrum.end(), 0.0f);
    LineScaler scaler(values, count, spectrum);
    const int globalSteps = info.globalGain - 210;
    const int factorSteps = info.scalefacScale ? 4 : 2;
    const auto longGain = [&](std::size_t band) {
        const int pretab = info.preflag ? kPretab[band] : 0;
        return Gain(globalSteps - factorSteps * (factors.longBands[band] + pretab));
    };

    if (!info.ShortBlocks()) {
        for (std::size_t band = 0; band < 22 && bands.longStart[band] < count; ++band) {
            scaler.Scale(bands.longStart[band], bands.longStart[band + 1], longGain(band));
        }
        return;
    }

    std::size_t firstShortBand = 0;
    if (info.mixedBlock) {
        // The two lowest subbands (36 lines) are coded as long blocks.
        for (std::size_t band = 0; band < 22 && bands.longStart[band] < 36; ++band) {
            scaler.Scale(bands.longStart[band], std::min(bands.longStart[band + 1], 36), longGain(band));
        }
        firstShortBand = 3;
        // At the lowest rates the short bands resume above line 36.
        const int shortResume = std::min(bands.shortStart[firstShortBand] * 3, std::max(count, 36));
        std::fill(spectrum.begin() + 36, spectrum.begin() + shortResume, 0.0f);
    }
    for (std::size_t band = firstShortBand; band < 13; ++band) {
        const int width = bands.shortStart[band + 1] - bands.shortStart[band];
        for (std::size_t window = 0; window < 3; ++window) {
            const int from = bands.shortStart[band] * 3 + static_cast<int>(window) * width;
            const int steps =
                globalSteps - 8 * info.subblockGain[window] - factorSteps * factors.shortBands[band][window];
            scaler.Scale(from, from + width, Gain(steps));
        }
    }
}

}  // namespace velomar::audio::decoder
