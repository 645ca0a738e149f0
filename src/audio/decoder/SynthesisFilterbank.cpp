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

struct SynthesisTables {
    std::array<std::array<float, 32>, 64> matrix{};  // cos((16 + i)(2k + 1) pi / 64)
    std::array<float, 512> window{};                 // D, scaled to the 16-bit range
};

const SynthesisTables& Tables()
{
    static const SynthesisTables kTables = [] {
        SynthesisTables tables;
        for (std::size_t i = 0; i < 64; ++i) {
            for (std::size_t k = 0; k < 32; ++k) {
                tables.matrix[i][k] = static_cast<float>(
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
    offset_ = (offset_ + 1024 - 64) & 1023;
    for (std::size_t i = 0; i < 64; ++i) {
        float sum = 0.0f;
        for (std::size_t k = 0; k < 32; ++k) {
            sum += tables.matrix[i][k] * subbands[k];
        }
        history_[(offset_ + i) & 1023] = sum;
    }
    for (std::size_t j = 0; j < 32; ++j) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < 8; ++i) {
            sum += history_[(offset_ + i * 128 + j) & 1023] * tables.window[i * 64 + j];
            sum += history_[(offset_ + i * 128 + 96 + j) & 1023] * tables.window[i * 64 + 32 + j];
        }
        pcm[static_cast<std::ptrdiff_t>(j) * stride] = ToPcmSample(sum);
    }
}

}  // namespace velomar::audio::decoder
