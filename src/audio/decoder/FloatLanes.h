#pragma once
// Four floats handled as one value, for the transforms that run the same
// arithmetic on four independent inputs (four subbands of a granule, four
// time slots of the filterbank). The compiler's vector type is one SSE
// register on x86-64, NEON on ARM and plain scalar code elsewhere, so the
// arithmetic needs no guarded intrinsics and stays the same everywhere.
#include <cstddef>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace velomar::audio::decoder {

using FloatLanes = float __attribute__((vector_size(16)));

constexpr std::size_t kLaneCount = 4;

// lanes[i][row] = source[row * rowStride + i] for four rows and i < Count:
// four rows of numbers become `Count` values of four lanes.
template <std::size_t Count>
void LoadTransposed(const float* source, std::size_t rowStride, FloatLanes* lanes)
{
#if defined(__SSE2__)
    constexpr std::size_t kWhole = Count / kLaneCount * kLaneCount;
    for (std::size_t i = 0; i < kWhole; i += kLaneCount) {
        __m128 row0 = _mm_loadu_ps(source + i);
        __m128 row1 = _mm_loadu_ps(source + rowStride + i);
        __m128 row2 = _mm_loadu_ps(source + 2 * rowStride + i);
        __m128 row3 = _mm_loadu_ps(source + 3 * rowStride + i);
        _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
        lanes[i] = row0;
        lanes[i + 1] = row1;
        lanes[i + 2] = row2;
        lanes[i + 3] = row3;
    }
#else
    constexpr std::size_t kWhole = 0;
#endif
    for (std::size_t i = kWhole; i < Count; ++i) {
        for (std::size_t row = 0; row < kLaneCount; ++row) {
            lanes[i][row] = source[row * rowStride + i];
        }
    }
}

// The way back: destination[row * rowStride + i] = lanes[i][row].
template <std::size_t Count>
void StoreTransposed(const FloatLanes* lanes, float* destination, std::size_t rowStride)
{
#if defined(__SSE2__)
    constexpr std::size_t kWhole = Count / kLaneCount * kLaneCount;
    for (std::size_t i = 0; i < kWhole; i += kLaneCount) {
        __m128 row0 = lanes[i];
        __m128 row1 = lanes[i + 1];
        __m128 row2 = lanes[i + 2];
        __m128 row3 = lanes[i + 3];
        _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
        _mm_storeu_ps(destination + i, row0);
        _mm_storeu_ps(destination + rowStride + i, row1);
        _mm_storeu_ps(destination + 2 * rowStride + i, row2);
        _mm_storeu_ps(destination + 3 * rowStride + i, row3);
    }
#else
    constexpr std::size_t kWhole = 0;
#endif
    for (std::size_t i = kWhole; i < Count; ++i) {
        for (std::size_t row = 0; row < kLaneCount; ++row) {
            destination[row * rowStride + i] = lanes[i][row];
        }
    }
}

}  // namespace velomar::audio::decoder
