// The Layer III code tables and band tables are long lists typed from the
// standard; these checks catch a wrong entry that would otherwise only show
// as a damaged granule in some stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/decoder/HuffmanCodeTables.h"
#include "audio/decoder/HuffmanTree.h"
#include "audio/decoder/ScaleFactorBands.h"

namespace velomar::audio::decoder {
namespace {

// Writes the code most significant bit first, padded to its length: code 5 with length 4 gives
// "0101".
std::string CodeBits(const HuffmanCodeTable& table, int entry)
{
    std::string bits;
    for (int bit = table.lengths[entry] - 1; bit >= 0; --bit) {
        bits += ((table.codes[entry] >> bit) & 1u) != 0 ? '1' : '0';
    }
    return bits;
}

// Complete (the code lengths fill the code space exactly) and prefix-free.
void ExpectCompletePrefixCode(const HuffmanCodeTable& table)
{
    // Code lengths 1, 2 and 2 sum to 1/2 + 1/4 + 1/4 = 1. A sum below 1 leaves code words unused,
    // and no prefix code can exceed 1.
    double kraftSum = 0.0;
    std::vector<std::string> codes;
    for (int entry = 0; entry < table.entries; ++entry) {
        kraftSum += 1.0 / static_cast<double>(1u << table.lengths[entry]);
        codes.push_back(CodeBits(table, entry));
    }
    EXPECT_DOUBLE_EQ(kraftSum, 1.0);
    // Every ordered pair is checked, so the cost is quadratic in the entries. rfind at position 0
    // returning 0 means codes[b] begins with codes[a].
    for (std::size_t a = 0; a < codes.size(); ++a) {
        for (std::size_t b = 0; b < codes.size(); ++b) {
            if (a != b) {
                EXPECT_NE(codes[b].rfind(codes[a], 0), 0u) << "code of entry " << a << " begins entry " << b;
            }
        }
    }
}

// Every code word, decoded by the table's tree, gives back its entry.
void ExpectTreeDecodesEveryCode(const HuffmanCodeTable& table, const HuffmanTree& tree)
{
    for (int entry = 0; entry < table.entries; ++entry) {
        // Left-aligning the code in a 32-bit word and writing it high byte first puts the code
        // bits at the reader's start with zeros behind them. Code 101 of length 3 becomes bytes A0
        // 00 00 00.
        std::uint32_t word = static_cast<std::uint32_t>(table.codes[entry]) << (32 - table.lengths[entry]);
        const std::vector<std::uint8_t> bytes = {
            static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
            static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
        BitReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(tree.Decode(reader), entry);
        // The tree must stop after exactly the code's bits, not read into the zeros behind them.
        EXPECT_EQ(reader.Position(), table.lengths[entry]);
    }
}

TEST(HuffmanTablesTest, PairTablesAreCompletePrefixCodesAndDecode)
{
    for (int number = 0; number < 32; ++number) {
        SCOPED_TRACE("table " + std::to_string(number));
        const HuffmanCodeTable* table = PairCodeTable(number);
        // Table numbers 0, 4 and 14 carry no codes, and for them the tree must be missing as well.
        const bool hasCodes = number != 0 && number != 4 && number != 14;
        ASSERT_EQ(table != nullptr, hasCodes);
        if (table == nullptr) {
            EXPECT_EQ(PairTree(number), nullptr);
            continue;
        }
        // Entries must number size squared, one for each ordered pair of values.
        EXPECT_EQ(table->entries, table->size * table->size);
        ExpectCompletePrefixCode(*table);
        ExpectTreeDecodesEveryCode(*table, *PairTree(number));
    }
}

TEST(HuffmanTablesTest, Count1TableAIsACompletePrefixCodeAndDecodes)
{
    const HuffmanCodeTable& table = QuadCodeTableA();
    EXPECT_EQ(table.entries, 16);
    ExpectCompletePrefixCode(table);
    ExpectTreeDecodesEveryCode(table, QuadTreeA());
}

TEST(HuffmanTablesTest, LinbitsFollowTheTableNumbers)
{
    // Tables 0 through 15 carry no linbits; the rest are checked against this fixed list.
    const int expected[32] = {0, 0, 0, 0, 0, 0, 0,  0,  0, 0, 0, 0, 0, 0, 0,  0,
                              1, 2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13};
    for (int number = 0; number < 32; ++number) {
        EXPECT_EQ(PairTableLinbits(number), expected[number]) << number;
    }
}

TEST(ScaleFactorBandsTest, BandsOfEveryRateCoverAGranule)
{
    for (int rate = 0; rate < 9; ++rate) {
        SCOPED_TRACE("rate table " + std::to_string(rate));
        const ScaleFactorBands& bands = BandsForRate(rate);
        // In each of the nine rate tables the long boundaries run from 0 to 576 and the short ones
        // from 0 to 192. The strict increases checked below mean no band is empty.
        EXPECT_EQ(bands.longStart[0], 0);
        EXPECT_EQ(bands.longStart[22], 576);
        EXPECT_EQ(bands.shortStart[0], 0);
        EXPECT_EQ(bands.shortStart[13], 192);
        for (std::size_t band = 0; band < 22; ++band) {
            EXPECT_LT(bands.longStart[band], bands.longStart[band + 1]);
        }
        for (std::size_t band = 0; band < 13; ++band) {
            EXPECT_LT(bands.shortStart[band], bands.shortStart[band + 1]);
        }
    }
}

}  // namespace
}  // namespace velomar::audio::decoder
