/*
 * Turns a code table into one flat vector of slots that forms a multi-level look-up. BuildNode
 * makes the root node, then recursively makes one child node for each bit pattern that begins
 * longer codes. All nodes are appended to slots_ and linked by slot index. The constructor also
 * fills pairs_ with each entry's row and column, which DecodePair uses. PairTree and QuadTreeA
 * build their trees once, on first call, and hand them out read-only; table numbers that share a
 * code table get the same tree from PairTree.
 */
#include "audio/decoder/HuffmanTree.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velomar::audio::decoder {

namespace {

constexpr int kNodeBits = 8;

// Whether the code of `entry` is longer than `depth` bits and begins with
// `prefix`.
bool ContinuesPrefix(const HuffmanCodeTable& table, int entry, std::uint32_t prefix, int depth)
{
    // At depth 0 the prefix is 0 and the shift removes the whole code, so every code of nonzero
    // length matches. Codes sit right-aligned in codes[entry].
    const int length = table.lengths[entry];
    return length > depth && (static_cast<std::uint32_t>(table.codes[entry]) >> (length - depth)) == prefix;
}

}  // namespace

HuffmanTree::HuffmanTree(const HuffmanCodeTable& table)
{
    // slots_ is empty here, so the root's slots start at index 0, which is where DecodeWindow
    // begins.
    rootBits_ = BuildNode(table, 0, 0).second;
    pairs_.reserve(static_cast<std::size_t>(table.entries));
    for (int entry = 0; entry < table.entries; ++entry) {
        pairs_.push_back(Pair{entry / table.size, entry % table.size});
    }
}

std::pair<std::uint16_t, std::uint8_t> HuffmanTree::BuildNode(const HuffmanCodeTable& table,
                                                              std::uint32_t prefix, int depth)
{
    int longest = depth + 1;
    for (int entry = 0; entry < table.entries; ++entry) {
        if (ContinuesPrefix(table, entry, prefix, depth)) {
            longest = std::max(longest, static_cast<int>(table.lengths[entry]));
        }
    }
    const int bits = std::min(longest - depth, kNodeBits);
    const std::size_t first = slots_.size();
    const std::size_t count = std::size_t{1} << bits;
    // Patterns no code reaches (never in the standard's tables) yield entry 0.
    slots_.resize(first + count, Slot{0, static_cast<std::uint8_t>(bits), true});
    // Patterns that begin longer codes, each leading to a node of its own.
    std::vector<bool> continued(count, false);
    for (int entry = 0; entry < table.entries; ++entry) {
        if (!ContinuesPrefix(table, entry, prefix, depth)) {
            continue;
        }
        const int rest = table.lengths[entry] - depth;
        if (rest > bits) {
            // The next `bits` bits after the prefix pick the slot. For example, a 12-bit code at
            // depth 0 in an 8-bit node marks pattern (code >> 4) & 255.
            continued[(table.codes[entry] >> (rest - bits)) & (count - 1)] = true;
            continue;
        }
        const std::uint32_t mask = (1u << rest) - 1u;
        // A code whose remaining 3 bits are 101, in an 8-bit node, fills patterns 160 to 191: all
        // 32 patterns that begin with it, each a leaf taking 3 bits.
        const std::size_t from = (table.codes[entry] & mask) << (bits - rest);
        for (std::size_t pattern = from; pattern < from + (std::size_t{1} << (bits - rest)); ++pattern) {
            slots_[first + pattern] =
                Slot{static_cast<std::uint16_t>(entry), static_cast<std::uint8_t>(rest), true};
        }
    }
    for (std::size_t pattern = 0; pattern < count; ++pattern) {
        if (continued[pattern]) {
            const auto longer = (prefix << bits) | static_cast<std::uint32_t>(pattern);
            const auto [next, nextBits] = BuildNode(table, longer, depth + bits);
            slots_[first + pattern] = Slot{next, nextBits, false};
        }
    }
    return {static_cast<std::uint16_t>(first), static_cast<std::uint8_t>(bits)};
}

const HuffmanTree* PairTree(int number)
{
    // Tables 16 to 23 share one code table, and so do 24 to 31: one tree each.
    struct Trees {
        std::vector<HuffmanTree> storage;
        std::array<const HuffmanTree*, 32> byNumber{};
        Trees()
        {
            storage.reserve(32);
            for (int n = 0; n < 32; ++n) {
                const HuffmanCodeTable* table = PairCodeTable(n);
                if (table == nullptr) {
                    continue;
                }
                if (n == 0 || PairCodeTable(n - 1) != table) {
                    storage.emplace_back(*table);
                }
                // The reserve of 32 keeps emplace_back from reallocating, so these pointers stay
                // valid.
                byNumber[static_cast<std::size_t>(n)] = &storage.back();
            }
        }
    };
    static const Trees kTrees;
    return number >= 0 && number < 32 ? kTrees.byNumber[static_cast<std::size_t>(number)] : nullptr;
}

const HuffmanTree& QuadTreeA()
{
    static const HuffmanTree kTree(QuadCodeTableA());
    return kTree;
}

}  // namespace velomar::audio::decoder
