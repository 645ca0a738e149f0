#pragma once
// Four floats handled as one value, for the transforms that run the same
// arithmetic on four independent inputs (four subbands of a granule, four
// time slots of the filterbank). The compiler's vector type is one SSE
// register on x86-64, NEON on ARM and plain scalar code elsewhere, so the
// code using it needs no guarded intrinsics and stays the same everywhere.
#include <cstddef>

namespace velomar::audio::decoder {

using FloatLanes = float __attribute__((vector_size(16)));

constexpr std::size_t kLaneCount = 4;

}  // namespace velomar::audio::decoder
