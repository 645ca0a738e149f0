#include "audio/decoder/SynthesisFilterbank.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace velomar::audio::decoder {
namespace {

// The first 257 coefficients of the synthesis window D (ISO/IEC 11172-3
// Table 3-B.3), in units of 1/65536; the rest follow by symmetry.
constexpr int kWindowHalf[257] = {
    0,      -1,     -1,     -1,     -1,     -1,     -1,     -2,     -2,     -2,     -2,     -3,     -3,
    -4,     -4,     -5,     -5,     -6,     -7,     -7,     -8,     -9,     -10,    -11,    -13,    -14,
    -16,    -17,    -19,    -21,    -24,    -26,    -29,    -31,    -35,    -38,    -41,    -45,    -49,
    -53,    -58,    -63,    -68,    -73,    -79,    -85,    -91,    -97,    -104,   -111,   -117,   -125,
    -132,   -139,   -147,   -154,   -161,   -169,   -176,   -183,   -190,   -196,   -202,   -208,   213,
    218,    222,    225,    227,    228,    228,    227,    224,    221,    215,    208,    200,    189,
    177,    163,    146,    127,    106,    83,     57,     29,     -2,     -36,    -72,    -111,   -153,
    -197,   -244,   -294,   -347,   -401,   -459,   -519,   -581,   -645,   -711,   -779,   -848,   -919,
    -991,   -1064,  -1137,  -1210,  -1283,  -1356,  -1428,  -1498,  -1567,  -1634,  -1698,  -1759,  -1817,
    -1870,  -1919,  -1962,  -2001,  -2032,  -2057,  -2075,  -2085,  -2087,  -2080,  -2063,  2037,   2000,
    1952,   1893,   1822,   1739,   1644,   1535,   1414,   1280,   1131,   970,    794,    605,    402,
    185,    -45,    -288,   -545,   -814,   -1095,  -1388,  -1692,  -2006,  -2330,  -2663,  -3004,  -3351,
    -3705,  -4063,  -4425,  -4788,  -5153,  -5517,  -5879,  -6237,  -6589,  -6935,  -7271,  -7597,  -7910,
    -8209,  -8491,  -8755,  -8998,  -9219,  -9416,  -9585,  -9727,  -9838,  -9916,  -9959,  -9966,  -9935,
    -9863,  -9750,  -9592,  -9389,  -9139,  -8840,  -8492,  -8092,  -7640,  -7134,  6574,   5959,   5288,
    4561,   3776,   2935,   2037,   1082,   70,     -998,   -2122,  -3300,  -4533,  -5818,  -7154,  -8540,
    -9975,  -11455, -12980, -14548, -16155, -17799, -19478, -21189, -22929, -24694, -26482, -28289, -30112,
    -31947, -33791, -35640, -37489, -39336, -41176, -43006, -44821, -46617, -48390, -50137, -51853, -53534,
    -55178, -56778, -58333, -59838, -61289, -62684, -64019, -65290, -66494, -67629, -68692, -69679, -70590,
    -71420, -72169, -72835, -73415, -73908, -74313, -74630, -74856, -74992, 75038,
};

// Rows 0 to 48 of the matrix are needed; computing 56 lets the loop run in
// whole vector widths.
constexpr std::size_t kMatrixRows = 56;

struct SynthesisTables {
    // cos((16 + i)(2k + 1) pi / 64), stored by k so that one subband sample
    // updates all rows in a row.
    std::array<std::array<float, kMatrixRows>, 32> matrixByInput{};
    std::array<float, 512> window{};  // D, scaled to the 16-bit range
};

const SynthesisTables& Tables()
{
    static const SynthesisTables kTables = [] {
        SynthesisTables tables;
        for (std::size_t k = 0; k < 32; ++k) {
            for (std::size_t i = 0; i < kMatrixRows; ++i) {
                tables.matrixByInput[k][i] = static_cast<float>(
                    std::cos(static_cast<double>((16 + i) * (2 * k + 1)) * std::numbers::pi / 64.0));
            }
        }
        for (std::size_t i = 0; i < 257; ++i) {
            const double value = kWindowHalf[i] / 65536.0 * 32768.0;
            tables.window[i] = static_cast<float>(value);
            if (i != 0) {
                tables.window[512 - i] = static_cast<float>(i % 64 != 0 ? -value : value);
            }
        }
        return tables;
    }();
    return kTables;
}

}  // namespace

std::int16_t ToPcmSample(float value)
{
    if (value >= 32767.0f) {
        return 32767;
    }
    if (value <= -32768.0f) {
        return -32768;
    }
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

void SynthesisFilterbank::Reset()
{
    history_.fill(0.0f);
    offset_ = 0;
}

void SynthesisFilterbank::SynthesizePolyphase(const float* subbands, std::int16_t* pcm, int stride)
{
    const SynthesisTables& tables = Tables();
    // Matrixing into V. Rows mirror each other (row 32 - i is the negative
    // of row i, row 96 - i equals row i), so rows 0 to 48 are computed, each
    // summed over the subbands in order.
    std::array<float, kMatrixRows> rows{};
    for (std::size_t k = 0; k < 32; ++k) {
        const float sample = subbands[k];
        const auto& column = tables.matrixByInput[k];
        for (std::size_t i = 0; i < kMatrixRows; ++i) {
            rows[i] += column[i] * sample;
        }
    }
    offset_ = (offset_ + 1024 - 64) & 1023;
    // V is kept twice, 1024 values apart, so the window below reads it
    // without wrapping.
    const auto store = [&](std::size_t i, float value) {
        const std::size_t at = (offset_ + i) & 1023;
        history_[at] = value;
        history_[at + 1024] = value;
    };
    for (std::size_t i = 0; i <= 16; ++i) {
        store(i, rows[i]);
    }
    for (std::size_t i = 17; i <= 32; ++i) {
        store(i, -rows[32 - i]);
    }
    for (std::size_t i = 33; i <= 48; ++i) {
        store(i, rows[i]);
    }
    for (std::size_t i = 49; i < 64; ++i) {
        store(i, rows[96 - i]);
    }

    // Windowing: each output sums 16 windowed values of V, in order.
    std::array<float, 32> sums{};
    const float* v = &history_[offset_];
    for (std::size_t i = 0; i < 8; ++i) {
        const float* early = v + i * 128;
        const float* late = v + i * 128 + 96;
        const float* earlyWindow = &tables.window[i * 64];
        const float* lateWindow = &tables.window[i * 64 + 32];
        for (std::size_t j = 0; j < 32; ++j) {
            sums[j] += early[j] * earlyWindow[j];
            sums[j] += late[j] * lateWindow[j];
        }
    }
    for (std::size_t j = 0; j < 32; ++j) {
        pcm[static_cast<std::ptrdiff_t>(j) * stride] = ToPcmSample(sums[j]);
    }
}

}  // namespace velomar::audio::decoder
