#pragma once
// Decoding trees built once from the Layer III code tables and shared
// read-only by every decoder.
#include <cstdint>
#include <vector>

#include "audio/decoder/BitReader.h"
#include "audio/decoder/HuffmanCodeTables.h"

namespace velomar::audio::decoder {

class HuffmanTree {
public:
    explicit HuffmanTree(const HuffmanCodeTable& table);

    // Reads one code word and returns its entry index. A bit pattern that
    // leads nowhere (never in the standard's tables) yields entry 0.
    int Decode(BitReader& reader) const;

private:
    // Two slots per node: > 0 is the next node, < 0 is a leaf holding
    // -(entry + 1), 0 is a branch without code.
    std::vector<std::int32_t> slots_;
};

// The tree of big-value table `number`, nullptr for numbers without codes.
const HuffmanTree* PairTree(int number);

const HuffmanTree& QuadTreeA();

}  // namespace velomar::audio::decoder
