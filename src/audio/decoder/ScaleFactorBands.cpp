// Band widths from ISO/IEC 11172-3 Table 3-B.8 and ISO/IEC 13818-3 Table B.2.
#include "audio/decoder/ScaleFactorBands.h"

#include <cstddef>

namespace velomar::audio::decoder {
namespace {

// Rows follow the rateTable order and give each long band's width in lines; row 0 adds up as 6 × 4
// + 2 × 6 + 2 × 8 + 10 + ... + 76 + 158 = 576.
constexpr int kLongWidths[9][22] = {
    {4, 4, 4, 4, 4, 4, 6, 6, 8, 8, 10, 12, 16, 20, 24, 28, 34, 42, 50, 54, 76, 158},
    {4, 4, 4, 4, 4, 4, 6, 6, 6, 8, 10, 12, 16, 18, 22, 28, 34, 40, 46, 54, 54, 192},
    {4, 4, 4, 4, 4, 4, 6, 6, 8, 10, 12, 16, 20, 24, 30, 38, 46, 56, 68, 84, 102, 26},
    {6, 6, 6, 6, 6, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 38, 46, 52, 60, 68, 58, 54},
    {6, 6, 6, 6, 6, 6, 8, 10, 12, 14, 16, 18, 22, 26, 32, 38, 46, 54, 62, 70, 76, 36},
    {6, 6, 6, 6, 6, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 38, 46, 52, 60, 68, 58, 54},
    {6, 6, 6, 6, 6, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 38, 46, 52, 60, 68, 58, 54},
    {6, 6, 6, 6, 6, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 38, 46, 52, 60, 68, 58, 54},
    {12, 12, 12, 12, 12, 12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 76, 90, 2, 2, 2, 2, 2},
};

// Short-band widths within one window, in the same row order; row 0 adds up to 192.
constexpr int kShortWidths[9][13] = {
    {4, 4, 4, 4, 6, 8, 10, 12, 14, 18, 22, 30, 56},  {4, 4, 4, 4, 6, 6, 10, 12, 14, 16, 20, 26, 66},
    {4, 4, 4, 4, 6, 8, 12, 16, 20, 26, 34, 42, 12},  {4, 4, 4, 6, 6, 8, 10, 14, 18, 26, 32, 42, 18},
    {4, 4, 4, 6, 8, 10, 12, 14, 18, 24, 32, 44, 12}, {4, 4, 4, 6, 8, 10, 12, 14, 18, 24, 30, 40, 18},
    {4, 4, 4, 6, 8, 10, 12, 14, 18, 24, 30, 40, 18}, {4, 4, 4, 6, 8, 10, 12, 14, 18, 24, 30, 40, 18},
    {8, 8, 8, 12, 16, 20, 24, 28, 36, 2, 2, 2, 26},
};

// Runs at compile time: each start is the sum of the widths before it, so entry 22 (long) or 13
// (short) is the row's total; row 0's long bands start at 0, 4, 8, 12 and so on.
constexpr std::array<ScaleFactorBands, 9> MakeAllBands()
{
    std::array<ScaleFactorBands, 9> all{};
    for (std::size_t rate = 0; rate < 9; ++rate) {
        int line = 0;
        for (std::size_t band = 0; band < 22; ++band) {
            all[rate].longStart[band] = line;
            line += kLongWidths[rate][band];
        }
        all[rate].longStart[22] = line;
        line = 0;
        for (std::size_t band = 0; band < 13; ++band) {
            all[rate].shortStart[band] = line;
            line += kShortWidths[rate][band];
        }
        all[rate].shortStart[13] = line;
    }
    return all;
}

constexpr std::array<ScaleFactorBands, 9> kAllBands = MakeAllBands();

}  // namespace

// rateTable must be 0 to 8, as it indexes the array directly.
const ScaleFactorBands& BandsForRate(int rateTable)
{
    return kAllBands[static_cast<std::size_t>(rateTable)];
}

}  // namespace velomar::audio::decoder
