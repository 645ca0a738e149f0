#include "audio/decoder/SynthesisFilterbank.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "audio/decoder/FloatLanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The matrixing is a 32-point DCT-II of the subband samples, spread over
// the 64 values of V. It is computed by halving: the even outputs are the
// DCT of the pair sums x[n] + x[N-1-n], the odd ones follow from the DCT of
// the pair differences scaled by 1 / (2 cos((2n+1) pi / 2N)). Each size N
// keeps its N/2 factors at offset N/2 - 1, 31 factors in all.
constexpr std::size_t kDctSize = 32;

struct SynthesisTables {
    std::array<float, kDctSize - 1> dctFactors{};
    std::array<float, 512> window{};  // D, scaled to the 16-bit range
};

const SynthesisTables& Tables()
{
    static const SynthesisTables kTables = [] {
        SynthesisTables tables;
        for (std::size_t size = 2; size <= kDctSize; size *= 2) {
            for (std::size_t n = 0; n < size / 2; ++n) {
                const double angle =
                    static_cast<double>(2 * n + 1) * std::numbers::pi / static_cast<double>(2 * size);
                tables.dctFactors[size / 2 - 1 + n] = static_cast<float>(0.5 / std::cos(angle));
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

// In place: values[k] becomes X[k] = sum over n of x[n] cos((2n + 1) k pi / 2N).
// `Value` is a float or four of them, one time slot each.
template <std::size_t N, typename Value>
void Dct(Value* values, const float* factors)
{
    if constexpr (N > 1) {
        constexpr std::size_t kHalf = N / 2;
        // Pair sums in the lower half, scaled pair differences in the upper.
        std::array<Value, N> halves;
        const float* scale = factors + kHalf - 1;
#pragma GCC unroll 16
        for (std::size_t n = 0; n < kHalf; ++n) {
            halves[n] = values[n] + values[N - 1 - n];
            halves[kHalf + n] = (values[n] - values[N - 1 - n]) * scale[n];
        }
        Dct<kHalf>(halves.data(), factors);
        Dct<kHalf>(halves.data() + kHalf, factors);
#pragma GCC unroll 16
        for (std::size_t k = 0; k + 1 < kHalf; ++k) {
            values[2 * k] = halves[k];
            values[2 * k + 1] = halves[kHalf + k] + halves[kHalf + k + 1];
        }
        values[N - 2] = halves[kHalf - 1];
        values[N - 1] = halves[N - 1];
    }
}

// Windowing: each output sums 16 windowed values of V, in order. The
// outputs are taken `Block` at a time, one vector register holding their
// sums; every lane adds in the same order, so the widths agree to the bit.
template <std::size_t Block>
[[gnu::always_inline]] inline void WindowSumsBlocked(const float* v, const float* window, float* sums)
{
    for (std::size_t block = 0; block < 32; block += Block) {
        std::array<float, Block> blockSums{};
#pragma GCC unroll 8
        for (std::size_t i = 0; i < 8; ++i) {
            const float* early = v + i * 128 + block;
            const float* late = v + i * 128 + 96 + block;
            const float* earlyWindow = window + i * 64 + block;
            const float* lateWindow = window + i * 64 + 32 + block;
            for (std::size_t j = 0; j < Block; ++j) {
                blockSums[j] += early[j] * earlyWindow[j];
                blockSums[j] += late[j] * lateWindow[j];
            }
        }
        std::copy(blockSums.begin(), blockSums.end(), sums + block);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight outputs a time in the AVX registers, where the processor has them
// (checked once at run time; the default build assumes only SSE2).
[[gnu::target("avx2")]] void WindowSumsWide(const float* v, const float* window, float* sums)
{
    WindowSumsBlocked<8>(v, window, sums);
}

using WindowFunction = void (*)(const float*, const float*, float*);

WindowFunction ChooseWindowFunction()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? WindowSumsWide : WindowSumsBlocked<4>;
}

void WindowSums(const float* v, const float* window, float* sums)
{
    static const WindowFunction kWindowSums = ChooseWindowFunction();
    kWindowSums(v, window, sums);
}
#else
void WindowSums(const float* v, const float* window, float* sums)
{
    WindowSumsBlocked<4>(v, window, sums);
}
#endif

}  // namespace

// Branch-free, so that a row of conversions vectorizes; a NaN (never from
// a valid stream) becomes 0.
std::int16_t ToPcmSample(float value)
{
    const float clipped = std::min(std::max(value, -32768.0f), 32767.0f);
    return static_cast<std::int16_t>(value == value ? clipped : 0.0f);
}

void ToPcmSamples(const std::array<float, 32>& sums, std::array<std::int16_t, 32>& samples)
{
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    const auto clip = [&](std::size_t at) {
        const __m128 value = _mm_loadu_ps(sums.data() + at);
        // NaN lanes become 0 before clipping, which would turn them into -32768.
        const __m128 ordered = _mm_and_ps(value, _mm_cmpord_ps(value, value));
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(ordered, low), high));
    };
    for (std::size_t at = 0; at < 32; at += 8) {
        const __m128i packed = _mm_packs_epi32(clip(at), clip(at + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples.data() + at), packed);
    }
#else
    std::transform(sums.begin(), sums.end(), samples.begin(), ToPcmSample);
#endif
}

void SynthesisFilterbank::Reset()
{
    history_.fill(0.0f);
    offset_ = 0;
}

void SynthesisFilterbank::SynthesizePolyphase(const float* subbands, std::int16_t* pcm, int stride)
{
    Synthesize(subbands, 1, pcm, stride);
}

void SynthesisFilterbank::Synthesize(const float* slots, std::size_t count, std::int16_t* pcm, int stride)
{
    const SynthesisTables& tables = Tables();
    // The matrixing of a slot does not depend on the history: four slots go
    // through one DCT together, a lane each, and are windowed in turn.
    for (std::size_t first = 0; first < count; first += kLaneCount) {
        const std::size_t lanes = std::min(kLaneCount, count - first);
        // A short last group repeats its last slot in the lanes left over.
        std::array<std::array<float, kDctSize>, kLaneCount> matrixed;
        for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
            std::copy_n(slots + (first + std::min(lane, lanes - 1)) * kDctSize, kDctSize, matrixed[lane].begin());
        }
        std::array<FloatLanes, kDctSize> dct;
        LoadTransposed<kDctSize>(matrixed.front().data(), kDctSize, dct.data());
        Dct<kDctSize>(dct.data(), tables.dctFactors.data());
        StoreTransposed<kDctSize>(dct.data(), matrixed.front().data(), kDctSize);
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            PushAndWindow(matrixed[lane], pcm, stride);
            pcm += static_cast<std::ptrdiff_t>(32) * stride;
        }
    }
}

void SynthesisFilterbank::PushAndWindow(const std::array<float, 32>& dct, std::int16_t* pcm, int stride)
{
    const SynthesisTables& tables = Tables();
    // V[i] is the DCT's output 16 + i for i < 16, 0 at 16, and by the
    // cosine's symmetries -X[48 - i] up to 48 and -X[i - 48] beyond.
    // The newest 64 values of V start at a multiple of 64, so they never wrap.
    // Built in a local block first: free of any aliasing with the history,
    // the reversed loops vectorize.
    std::array<float, 64> block;
    for (std::size_t i = 0; i < 16; ++i) {
        block[i] = dct[16 + i];
    }
    block[16] = 0.0f;
    for (std::size_t i = 17; i <= 48; ++i) {
        block[i] = -dct[48 - i];
    }
    for (std::size_t i = 49; i < 64; ++i) {
        block[i] = -dct[i - 48];
    }
    offset_ = (offset_ + 1024 - 64) & 1023;
    // V is kept twice, 1024 values apart, so the window below reads it
    // without wrapping.
    std::copy(block.begin(), block.end(), &history_[offset_]);
    std::copy(block.begin(), block.end(), &history_[offset_ + 1024]);

    std::array<float, 32> sums;
    WindowSums(&history_[offset_], tables.window.data(), sums.data());
    std::array<std::int16_t, 32> samples;
    ToPcmSamples(sums, samples);
    for (std::size_t j = 0; j < 32; ++j) {
        pcm[static_cast<std::ptrdiff_t>(j) * stride] = samples[j];
    }
}

}  // namespace velomar::audio::decoder
