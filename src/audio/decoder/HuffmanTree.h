#pragma once
// Decoding trees built once from the Layer III code tables and shared
// read-only by every decoder. Each node spans up to eight bits of code, so
// most code words are found in one look-up instead of a step per bit.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "audio/decoder/BitReader.h"
#include "audio/decoder/HuffmanCodeTables.h"

namespace velomar::audio::decoder {

class HuffmanTree {
public:
    explicit HuffmanTree(const HuffmanCodeTable& table);

    // Reads one code word and returns its entry index. A bit pattern that
    // leads nowhere (never in the standard's tables) yields entry 0.
    int Decode(BitReader& reader) const
    {
        int used = 0;
        const int entry = DecodeWindow(reader.PeekWindow(), used);
        reader.SkipBits(static_cast<std::size_t>(used));
        return entry;
    }

    // The same from a window of bits (BitReader::PeekWindow; every code is
    // shorter than its 56 sure bits) whose first `used` bits are taken
    // already; adds the code's length to `used`. Inline: it runs once per
    // code word.
    int DecodeWindow(std::uint64_t window, int& used) const
    {
        std::size_t first = 0;
        int bits = rootBits_;
        for (;;) {
            const auto pattern = static_cast<std::size_t>((window << used) >> (64 - bits));
            const Slot& slot = slots_[first + pattern];
            if (slot.leaf) {
                used += slot.bits;
                return slot.target;
            }
            used += bits;
            first = slot.target;
            bits = slot.bits;
        }
    }

    // The pair (x, y) an entry of a big-value table codes: its row and
    // column, kept per entry so that decoding divides nothing.
    struct Pair {
        int x = 0;
        int y = 0;
    };
    Pair DecodePair(std::uint64_t window, int& used) const
    {
        return pairs_[static_cast<std::size_t>(DecodeWindow(window, used))];
    }

private:
    // One slot per bit pattern of a node. A leaf holds the entry and the
    // bits its code takes at that node; a branch holds the first slot of the
    // next node and the bits that node spans.
    struct Slot {
        std::uint16_t target = 0;
        std::uint8_t bits = 0;
        bool leaf = true;
    };

    // Builds the node for the codes beginning with `prefix` (`depth` bits)
    // and returns its first slot and the bits it spans.
    std::pair<std::uint16_t, std::uint8_t> BuildNode(const HuffmanCodeTable& table, std::uint32_t prefix,
                                                     int depth);

    std::vector<Slot> slots_;
    std::vector<Pair> pairs_;
    int rootBits_ = 0;
};

// The tree of big-value table `number`, nullptr for numbers without codes.
const HuffmanTree* PairTree(int number);

const HuffmanTree& QuadTreeA();

}  // namespace velomar::audio::decoder
