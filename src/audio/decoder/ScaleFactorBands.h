#pragma once
// Scale-factor band boundaries of Layer III for the nine sample rates.
#include <array>

namespace velomar::audio::decoder {

struct ScaleFactorBands {
    std::array<int, 23> longStart;   // line where long band b starts; entry 22 is 576
    std::array<int, 14> shortStart;  // line, within one window, where short band b starts; entry 13 is 192
};

// `rateTable`: 0 to 2 for MPEG-1 (44 100, 48 000, 32 000 Hz), 3 to 5 for
// MPEG-2 (22 050, 24 000, 16 000), 6 to 8 for MPEG 2.5 (11 025, 12 000, 8 000).
const ScaleFactorBands& BandsForRate(int rateTable);

}  // namespace velomar::audio::decoder
