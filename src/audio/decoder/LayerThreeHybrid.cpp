#include "audio/decoder/LayerThreeHybrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace velomar::audio::decoder {
namespace {

// The long transform's 36 outputs hold 18 distinct values: outputs 0 to 8
// and 18 to 26, of which 17 - i mirrors i negated and 53 - i mirrors i. The
// 18 are computed, rounded up to whole vector widths.
constexpr std::size_t kLongDistinct = 20;

// Output i of the long transform and input k: cos(pi / 72 (2i + 19)(2k + 1)).
double LongCosine(std::size_t output, std::size_t input)
{
    return std::cos(std::numbers::pi / 72.0 * static_cast<double>((2 * output + 19) * (2 * input + 1)));
}

struct ImdctTables {
    // [input][distinct output], so one input updates every output.
    std::array<std::array<float, kLongDistinct>, 18> longCos{};
    std::array<std::array<float, 6>, 12> shortCos{};
    std::array<std::array<float, 36>, 4> windows{};  // by block type
    std::array<float, 8> aliasCs{};
    std::array<float, 8> aliasCa{};
};

const ImdctTables& Tables()
{
    static const ImdctTables kTables = [] {
        ImdctTables tables;
        const double pi = std::numbers::pi;
        for (std::size_t k = 0; k < 18; ++k) {
            for (std::size_t i = 0; i < 9; ++i) {
                tables.longCos[k][i] = static_cast<float>(LongCosine(i, k));
                tables.longCos[k][9 + i] = static_cast<float>(LongCosine(18 + i, k));
            }
        }
        for (std::size_t i = 0; i < 12; ++i) {
            for (std::size_t k = 0; k < 6; ++k) {
                tables.shortCos[i][k] = static_cast<float>(
                    std::cos(pi / 24.0 * static_cast<double>((2 * i + 1 + 6) * (2 * k + 1))));
            }
        }
        const auto longSine = [&](std::size_t i) {
            return std::sin(pi / 36.0 * (static_cast<double>(i) + 0.5));
        };
        const auto shortSine = [&](std::size_t i) {
            return std::sin(pi / 12.0 * (static_cast<double>(i) + 0.5));
        };
        for (std::size_t i = 0; i < 36; ++i) {
            tables.windows[0][i] = static_cast<float>(longSine(i));
        }
        for (std::size_t i = 0; i < 18; ++i) {
            tables.windows[1][i] = static_cast<float>(longSine(i));
            tables.windows[3][i + 18] = static_cast<float>(longSine(i + 18));
        }
        for (std::size_t i = 18; i < 24; ++i) {
            tables.windows[1][i] = 1.0f;
        }
        for (std::size_t i = 24; i < 30; ++i) {
            tables.windows[1][i] = static_cast<float>(shortSine(i - 18));
        }
        for (std::size_t i = 6; i < 12; ++i) {
            tables.windows[3][i] = static_cast<float>(shortSine(i - 6));
        }
        for (std::size_t i = 12; i < 18; ++i) {
            tables.windows[3][i] = 1.0f;
        }
        for (std::size_t i = 0; i < 12; ++i) {
            tables.windows[2][i] = static_cast<float>(shortSine(i));
        }
        constexpr double kAliasCoefficients[8] = {-0.6,   -0.535, -0.33,   -0.185,
                                                  -0.095, -0.041, -0.0142, -0.0037};
        for (std::size_t i = 0; i < 8; ++i) {
            const double root = std::sqrt(1.0 + kAliasCoefficients[i] * kAliasCoefficients[i]);
            tables.aliasCs[i] = static_cast<float>(1.0 / root);
            tables.aliasCa[i] = static_cast<float>(kAliasCoefficients[i] / root);
        }
        return tables;
    }();
    return kTables;
}

void LongImdct(const float* input, const std::array<float, 36>& window, std::array<float, 36>& output)
{
    const ImdctTables& tables = Tables();
    // The outputs are summed a block at a time, the block's sums held in
    // registers while every input passes.
    constexpr std::size_t kBlock = 4;
    std::array<float, kLongDistinct> distinct;
    for (std::size_t block = 0; block < kLongDistinct; block += kBlock) {
        std::array<float, kBlock> sums{};
        for (std::size_t k = 0; k < 18; ++k) {
            const float value = input[k];
            const float* column = &tables.longCos[k][block];
            for (std::size_t j = 0; j < kBlock; ++j) {
                sums[j] += value * column[j];
            }
        }
        std::copy(sums.begin(), sums.end(), distinct.begin() + static_cast<std::ptrdiff_t>(block));
    }
    for (std::size_t i = 0; i < 9; ++i) {
        output[i] = distinct[i] * window[i];
        output[17 - i] = -distinct[i] * window[17 - i];
        output[18 + i] = distinct[9 + i] * window[18 + i];
        output[35 - i] = distinct[9 + i] * window[35 - i];
    }
}

// Three overlapping 12-point transforms placed at 6, 12 and 18.
void ShortImdct(const float* input, std::array<float, 36>& output)
{
    const ImdctTables& tables = Tables();
    output.fill(0.0f);
    for (std::size_t window = 0; window < 3; ++window) {
        for (std::size_t i = 0; i < 12; ++i) {
            float sum = 0.0f;
            for (std::size_t k = 0; k < 6; ++k) {
                sum += input[3 * k + window] * tables.shortCos[i][k];
            }
            output[6 + 6 * window + i] += sum * tables.windows[2][i];
        }
    }
}

}  // namespace

void Reorder(const GranuleChannel& info, const ScaleFactorBands& bands, Spectrum& spectrum, Spectrum& scratch)
{
    if (!info.ShortBlocks()) {
        return;
    }
    const std::size_t firstBand = info.mixedBlock ? 3 : 0;
    const auto firstLine = static_cast<std::size_t>(bands.shortStart[firstBand] * 3);
    for (std::size_t band = firstBand; band < 13; ++band) {
        const auto start = static_cast<std::size_t>(bands.shortStart[band]);
        const auto width = static_cast<std::size_t>(bands.shortStart[band + 1]) - start;
        for (std::size_t window = 0; window < 3; ++window) {
            for (std::size_t line = 0; line < width; ++line) {
                scratch[start * 3 + 3 * line + window] = spectrum[start * 3 + window * width + line];
            }
        }
    }
    std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(firstLine), scratch.end(),
              spectrum.begin() + static_cast<std::ptrdiff_t>(firstLine));
}

void ReduceAliases(const GranuleChannel& info, Spectrum& spectrum)
{
    if (info.ShortBlocks() && !info.mixedBlock) {
        return;
    }
    const ImdctTables& tables = Tables();
    const std::size_t boundaries = info.MixedShortBlocks() ? 1 : 31;
    for (std::size_t boundary = 1; boundary <= boundaries; ++boundary) {
        for (std::size_t i = 0; i < 8; ++i) {
            float& lower = spectrum[18 * boundary - 1 - i];
            float& upper = spectrum[18 * boundary + i];
            const float below = lower;
            const float above = upper;
            lower = below * tables.aliasCs[i] - above * tables.aliasCa[i];
            upper = above * tables.aliasCs[i] + below * tables.aliasCa[i];
        }
    }
}

void ImdctAndOverlap(const GranuleChannel& info, const Spectrum& spectrum, Spectrum& overlap,
                     SubbandSlots& slots)
{
    const ImdctTables& tables = Tables();
    std::array<float, 36> output{};
    for (std::size_t subband = 0; subband < 32; ++subband) {
        const float* input = &spectrum[subband * 18];
        // With the mixed flag the two lowest subbands take the normal window,
        // whatever the block type.
        const bool longPart = info.windowSwitching && info.mixedBlock && subband < 2;
        const int blockType = info.windowSwitching && !longPart ? info.blockType : 0;
        if (std::all_of(input, input + 18, [](float value) { return value == 0.0f; })) {
            // Most upper subbands are silent; their transform is all zeros.
            output.fill(0.0f);
        } else if (blockType == 2) {
            ShortImdct(input, output);
        } else {
            LongImdct(input, tables.windows[static_cast<std::size_t>(blockType)], output);
        }
        float* kept = &overlap[subband * 18];
        for (std::size_t slot = 0; slot < 18; ++slot) {
            slots[slot][subband] = output[slot] + kept[slot];
            kept[slot] = output[slot + 18];
        }
    }
}

void InvertFrequencies(SubbandSlots& slots)
{
    for (std::size_t slot = 1; slot < 18; slot += 2) {
        for (std::size_t subband = 1; subband < 32; subband += 2) {
            slots[slot][subband] = -slots[slot][subband];
        }
    }
}

}  // namespace velomar::audio::decoder
