#include "audio/decoder/HuffmanTree.h"

#include <array>
#include <cstddef>

namespace velomar::audio::decoder {

HuffmanTree::HuffmanTree(const HuffmanCodeTable& table) : slots_(2, 0)
{
    for (int entry = 0; entry < table.entries; ++entry) {
        const int length = table.lengths[entry];
        const unsigned code = table.codes[entry];
        std::size_t node = 0;
        for (int bit = length - 1; bit >= 0; --bit) {
            const std::size_t slot = node * 2 + ((code >> bit) & 1u);
            if (bit == 0) {
                slots_[slot] = -(entry + 1);
                break;
            }
            if (slots_[slot] <= 0) {
                slots_[slot] = static_cast<std::int32_t>(slots_.size() / 2);
                slots_.resize(slots_.size() + 2, 0);
            }
            node = static_cast<std::size_t>(slots_[slot]);
        }
    }
}

int HuffmanTree::Decode(BitReader& reader) const
{
    std::size_t node = 0;
    for (;;) {
        const std::int32_t next = slots_[node * 2 + (reader.ReadBit() ? 1 : 0)];
        if (next < 0) {
            return -next - 1;
        }
        if (next == 0) {
            return 0;
        }
        node = static_cast<std::size_t>(next);
    }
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
