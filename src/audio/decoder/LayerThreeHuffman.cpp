#include "audio/decoder/LayerThreeHuffman.h"

#include <algorithm>
#include <cstddef>

#include "audio/decoder/HuffmanTree.h"

namespace velomar::audio::decoder {
namespace {

constexpr int kMaxBigValues = 288;

// Without branches: whether a value is zero is as random as its sign, so
// a branch on either would be mispredicted half the time. Inlined: it runs
// once per spectral line.
[[gnu::always_inline]] inline int ReadSigned(BitReader& reader, int magnitude)
{
    const auto hasSign = static_cast<std::size_t>(magnitude != 0);
    const auto negative = static_cast<int>(reader.PeekBits(1) & hasSign);
    reader.SkipBits(hasSign);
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
        auto [x, y] = tree->DecodePair(reader);
        if (linbits > 0 && x == 15) {
            x += static_cast<int>(reader.ReadBits(linbits));
        }
        values[static_cast<std::size_t>(line)] = ReadSigned(reader, x);
        if (linbits > 0 && y == 15) {
            y += static_cast<int>(reader.ReadBits(linbits));
        }
        values[static_cast<std::size_t>(line) + 1] = ReadSigned(reader, y);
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
        const int quad =
            info.count1Table == 0 ? quadTree.Decode(reader) : 15 - static_cast<int>(reader.ReadBits(4));
        for (int shift = 3; shift >= 0; --shift) {
            values[static_cast<std::size_t>(line++)] = ReadSigned(reader, (quad >> shift) & 1);
        }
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
