#pragma once
// The Huffman code tables of Layer III as the standard lists them: a code
// word and its length for each value.
#include <cstdint>

namespace velomar::audio::decoder {

struct HuffmanCodeTable {
    int size;  // values per row: a pair (x, y) is entry x * size + y
    int entries;
    const std::uint16_t* codes;
    const std::uint8_t* lengths;
};

// The code table of big-value table `number` (0 to 31); nullptr for the
// numbers that carry no codes (0, 4 and 14).
const HuffmanCodeTable* PairCodeTable(int number);

// Extra bits that follow a value of 15 in big-value table `number`.
int PairTableLinbits(int number);

// Count1 table A: 16 entries indexed by v * 8 + w * 4 + x * 2 + y.
// Table B needs no list: its code is 15 minus the index, in four bits.
const HuffmanCodeTable& QuadCodeTableA();

}  // namespace velomar::audio::decoder
