#include "audio/decoder/LayerThreeHybrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

#include "audio/decoder/FloatLanes.h"

namespace velomar::audio::decoder {
namespace {

// The long transform's 36 outputs are, up to sign and order, the 18 outputs
// of a DCT-IV of its inputs: y[m] = sum over k of x[k] cos(pi / 72 (2m + 1)(2k + 1)).
// Output i < 9 is y[9 + i], 17 - i is its negative, 18 + i and 35 - i are
// -y[8 - i]. The DCT-IV is taken through a DCT-II of the inputs scaled by
// 2 cos(pi (2k + 1) / 72), whose outputs are y[m] + y[m - 1], and the DCT-II
// through two 9-point ones of the pair sums and scaled pair differences.
constexpr std::size_t kLongInputs = 18;
constexpr std::size_t kNinePoint = 9;

struct ImdctTables {
    std::array<float, kLongInputs> dctFourScale{};    // 2 cos(pi (2k + 1) / 72)
    std::array<float, kNinePoint> differenceScale{};  // 1 / (2 cos(pi (2n + 1) / 36))
    // cos(pi (2n + 1) k / 18): even k from the sums of inputs n and 8 - n
    // (n < 4, then input 4), odd k from their differences.
    std::array<std::array<float, 5>, 5> nineEven{};
    std::array<std::array<float, 4>, 4> nineOdd{};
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
        for (std::size_t k = 0; k < kLongInputs; ++k) {
            tables.dctFourScale[k] =
                static_cast<float>(2.0 * std::cos(pi * static_cast<double>(2 * k + 1) / 72.0));
        }
        for (std::size_t n = 0; n < kNinePoint; ++n) {
            tables.differenceScale[n] =
                static_cast<float>(0.5 / std::cos(pi * static_cast<double>(2 * n + 1) / 36.0));
        }
        const auto nineCosine = [&](std::size_t n, std::size_t k) {
            return static_cast<float>(std::cos(pi * static_cast<double>((2 * n + 1) * k) / 18.0));
        };
        for (std::size_t k = 0; k < 5; ++k) {
            for (std::size_t n = 0; n < 5; ++n) {
                tables.nineEven[k][n] = nineCosine(n, 2 * k);
            }
        }
        for (std::size_t k = 0; k < 4; ++k) {
            for (std::size_t n = 0; n < 4; ++n) {
                tables.nineOdd[k][n] = nineCosine(n, 2 * k + 1);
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

// X[k] = sum over n of x[n] cos(pi (2n + 1) k / 18). Inputs n and 8 - n
// meet even k with the same cosine and odd k with opposite ones, and input
// 4 meets odd k with cosine 0. `Value` is a float or four, one subband each.
template <typename Value>
void NinePointDct(const Value* input, Value* output, const ImdctTables& tables)
{
    // The loops are short and fixed: unrolled, every value stays in a register.
    std::array<Value, 5> sums{};
    std::array<Value, 4> differences{};
#pragma GCC unroll 4
    for (std::size_t n = 0; n < 4; ++n) {
        sums[n] = input[n] + input[8 - n];
        differences[n] = input[n] - input[8 - n];
    }
    sums[4] = input[4];
#pragma GCC unroll 5
    for (std::size_t k = 0; k < 5; ++k) {
        Value sum{};
#pragma GCC unroll 5
        for (std::size_t n = 0; n < 5; ++n) {
            sum += sums[n] * tables.nineEven[k][n];
        }
        output[2 * k] = sum;
    }
#pragma GCC unroll 4
    for (std::size_t k = 0; k < 4; ++k) {
        Value sum{};
#pragma GCC unroll 4
        for (std::size_t n = 0; n < 4; ++n) {
            sum += differences[n] * tables.nineOdd[k][n];
        }
        output[2 * k + 1] = sum;
    }
}

// The 18-point DCT-IV y of the inputs.
template <typename Value>
std::array<Value, kLongInputs> DctFour(const Value* input, const ImdctTables& tables)
{
    std::array<Value, kNinePoint> sums{};
    std::array<Value, kNinePoint> differences{};
#pragma GCC unroll 9
    for (std::size_t n = 0; n < kNinePoint; ++n) {
        const Value low = input[n] * tables.dctFourScale[n];
        const Value high = input[17 - n] * tables.dctFourScale[17 - n];
        sums[n] = low + high;
        differences[n] = (low - high) * tables.differenceScale[n];
    }
    std::array<Value, kNinePoint> even{};
    std::array<Value, kNinePoint> odd{};
    NinePointDct(sums.data(), even.data(), tables);
    NinePointDct(differences.data(), odd.data(), tables);
    // The DCT-II outputs, 2k from the sums and 2k + 1 as odd[k] + odd[k + 1],
    // unfold into y: y[0] is half of output 0, y[m] is output m less y[m - 1].
    std::array<Value, kLongInputs> y{};
    y[0] = even[0] * 0.5f;
#pragma GCC unroll 9
    for (std::size_t k = 0; k < kNinePoint; ++k) {
        const Value oddOutput = k + 1 < kNinePoint ? odd[k] + odd[k + 1] : odd[k];
        if (k > 0) {
            y[2 * k] = even[k] - y[2 * k - 1];
        }
        y[2 * k + 1] = oddOutput - y[2 * k];
    }
    return y;
}

// The 36 windowed outputs of a long block from its DCT-IV.
template <typename Value>
void LongImdct(const Value* input, const std::array<float, 36>& window, std::array<Value, 36>& output)
{
    const auto y = DctFour(input, Tables());
#pragma GCC unroll 9
    for (std::size_t i = 0; i < 9; ++i) {
        output[i] = y[9 + i] * window[i];
        output[17 - i] = -y[9 + i] * window[17 - i];
        output[18 + i] = -y[8 - i] * window[18 + i];
        output[35 - i] = -y[8 - i] * window[35 - i];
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
    // With the mixed flag the two lowest subbands take the normal window,
    // whatever the block type.
    const auto blockTypeOf = [&](std::size_t subband) {
        const bool longPart = info.windowSwitching && info.mixedBlock && subband < 2;
        return info.windowSwitching && !longPart ? info.blockType : 0;
    };
    const auto silent = [&](std::size_t subband) {
        const float* input = &spectrum[subband * 18];
        return std::all_of(input, input + 18, [](float value) { return value == 0.0f; });
    };
    // The overlap is kept [slot][subband], as the slots are, so that four
    // neighbouring subbands load and store as one.
    for (std::size_t first = 0; first < 32; first += kLaneCount) {
        const int blockType = blockTypeOf(first);
        const bool oneLongType = blockType != 2 && blockTypeOf(first + kLaneCount - 1) == blockType;
        bool allSilent = true;
        for (std::size_t subband = first; subband < first + kLaneCount; ++subband) {
            allSilent = allSilent && silent(subband);
        }
        if (allSilent || oneLongType) {
            // Four subbands of one long window go through the transform
            // together, a lane each; silent ones (most of the upper
            // subbands) give zeros, and so does their transform.
            std::array<FloatLanes, 36> output{};
            if (!allSilent) {
                std::array<FloatLanes, 18> input;
                LoadTransposed<18>(&spectrum[first * 18], 18, input.data());
                LongImdct(input.data(), tables.windows[static_cast<std::size_t>(blockType)], output);
            }
#pragma GCC unroll 18
            for (std::size_t slot = 0; slot < 18; ++slot) {
                float* kept = &overlap[slot * 32 + first];
                FloatLanes before;
                std::memcpy(&before, kept, sizeof before);
                const FloatLanes sum = output[slot] + before;
                std::memcpy(&slots[slot][first], &sum, sizeof sum);
                std::memcpy(kept, &output[slot + 18], sizeof sum);
            }
            continue;
        }
        for (std::size_t subband = first; subband < first + kLaneCount; ++subband) {
            const float* input = &spectrum[subband * 18];
            const int type = blockTypeOf(subband);
            std::array<float, 36> output{};
            if (silent(subband)) {
                output.fill(0.0f);
            } else if (type == 2) {
                ShortImdct(input, output);
            } else {
                LongImdct(input, tables.windows[static_cast<std::size_t>(type)], output);
            }
            for (std::size_t slot = 0; slot < 18; ++slot) {
                float& kept = overlap[slot * 32 + subband];
                slots[slot][subband] = output[slot] + kept;
                kept = output[slot + 18];
            }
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
