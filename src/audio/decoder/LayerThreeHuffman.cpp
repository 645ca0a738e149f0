#include "audio/decoder/LayerThreeHuffman.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "audio/decoder/HuffmanTree.h"

namespace velomar::audio::decoder {
namespace {

constexpr int kMaxBigValues = 288;

// The next `count` bits of `window` after the `used` taken, which then
// include them.
[[gnu::always_inline]] inline int TakeBits(std::uint64_t window, int& used, int count)
{
    const auto value = count == 0 ? 0 : static_cast<int>((window << used) >> (64 - count));
    used += count;
    return value;
}

// Without branches: whether a value is zero is as random as its sign, so
// a branch on either would be mispredicted half the time. Inlined: it runs
// once per spectral line.
[[gnu::always_inline]] inline int TakeSigned(std::uint64_t window, int& used, int magnitude)
{
    const auto hasSign = static_cast<int>(magnitude != 0);
    const auto negative = static_cast<int>((window << used) >> 63) & hasSign;
    used += hasSign;
    return magnitude - 2 * negative * magnitude;
}

// Lines where regions 1 and 2 start.
std::array<int, 2> RegionStarts(const GranuleChannel& info, const ScaleFactorBands& bands)
{
    if (info.windowSwitching) {
        const int region1 =
            info.blockType == 2 && !info.mixedBlock ? bands.shortStart[3] * 3 : bands.longStart[8];
        return {region1, 576};
    }
    const auto region1Band = static_cast<std::size_t>(std::min(info.region0Count + 1, 22));
    const auto region2Band =
        static_cast<std::size_t>(std::min(info.region0Count + info.region1Count + 2, 22));
    return {bands.longStart[region1Band], bands.longStart[region2Band]};
}

// The pairs of lines [from, to) coded with big-value table `table`.
void DecodePairs(BitReader& reader, int table, int from, int to, QuantizedSpectrum& values)
{
    const HuffmanTree* tree = PairTree(table);
    if (tree == nullptr) {
        std::fill(values.begin() + from, values.begin() + std::max(from, to), 0);
        return;
    }
    const int linbits = PairTableLinbits(table);
    for (int line = from; line < to; line += 2) {
        // One load for the pair: at most 19 bits of code, twice 13 linbits
        // and two signs, well within the window's 56.
        const std::uint64_t window = reader.PeekWindow();
        int used = 0;
        auto [x, y] = tree->DecodePair(window, used);
        if (linbits > 0 && x == 15) {
            x += TakeBits(window, used, linbits);
        }
        values[static_cast<std::size_t>(line)] = TakeSigned(window, used, x);
        if (linbits > 0 && y == 15) {
            y += TakeBits(window, used, linbits);
        }
        values[static_cast<std::size_t>(line) + 1] = TakeSigned(window, used, y);
        reader.SkipBits(static_cast<std::size_t>(used));
    }
}

}  // namespace

int DecodeHuffmanBigValues(BitReader& reader, const GranuleChannel& info, const ScaleFactorBands& bands,
                           QuantizedSpectrum& values)
{
    const int end = std::min(info.bigValues, kMaxBigValues) * 2;
    const auto regionStarts = RegionStarts(info, bands);
    // A pair belongs to the region its first line is in.
    int from = 0;
    for (std::size_t region = 0; region < 3; ++region) {
        const int regionEnd = region < 2 ? (regionStarts[region] + 1) / 2 * 2 : end;
        const int to = std::clamp(regionEnd, from, end);
        DecodePairs(reader, info.tableSelect[region], from, to, values);
        from = to;
    }
    return end;
}

int DecodeHuffmanCount1(BitReader& reader, const GranuleChannel& info, int start, std::size_t endBit,
                        QuantizedSpectrum& values)
{
    const HuffmanTree& quadTree = QuadTreeA();
    int line = start;
    while (line + 4 <= 576 && reader.Position() < endBit) {
        // A quadruple takes at most 6 bits of code and 4 signs.
        const std::uint64_t window = reader.PeekWindow();
        int used = 0;
        const int quad = info.count1Table == 0 ? quadTree.DecodeWindow(window, used) : 15 - TakeBits(window, used, 4);
        for (int shift = 3; shift >= 0; --shift) {
            values[static_cast<std::size_t>(line++)] = TakeSigned(window, used, (quad >> shift) & 1);
        }
        reader.SkipBits(static_cast<std::size_t>(used));
    }
    std::fill(values.begin() + line, values.end(), 0);
    return line;
}

bool OverranGranule(std::size_t position, std::size_t endBit)
{
    // After a read the reader tops up to more than 24 bits, so the last byte
    // loaded is the one holding bit position + 24.
    const std::size_t lastLoadedByte = (position + 24) / 8;
    return lastLoadedByte >= (endBit + 39) / 8;
}

}  // namespace velomar::audio::decoder
