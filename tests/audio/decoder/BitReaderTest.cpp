#include "audio/decoder/BitReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velomar::audio::decoder {
namespace {

TEST(BitReaderTest, ReadsMostSignificantBitFirstAcrossBytes)
{
    const std::vector<std::uint8_t> bytes = {0b10110011, 0b01011100, 0xFF};
    BitReader reader(bytes.data(), bytes.size());
    EXPECT_EQ(reader.ReadBits(3), 0b101u);
    EXPECT_EQ(reader.ReadBits(9), 0b100110101u);
    EXPECT_EQ(reader.PeekBits(4), 0b1100u);
    EXPECT_EQ(reader.Position(), 12u);
    EXPECT_EQ(reader.ReadBits(12), 0b110011111111u);
}

TEST(BitReaderTest, BitsPastTheEndReadAsZeroWithoutTouchingMemoryBeyond)
{
    // An exact-size heap block: a read past it would be caught by the
    // address sanitizer.
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF};
    BitReader reader(bytes.data(), bytes.size(), 12);
    EXPECT_EQ(reader.ReadBits(8), 0xF0u);
    EXPECT_EQ(reader.ReadBits(25), 0u);
    reader.Seek(1000);
    EXPECT_EQ(reader.ReadBits(16), 0u);
    EXPECT_EQ(reader.Position(), 1016u);
}

// The 64-bit window agrees with bit-by-bit reads at every position, in the
// middle of the bytes and where it runs past their end (zeros there, from an
// exact-size block the address sanitizer guards).
TEST(BitReaderTest, WindowAgreesWithBitReadsAtEveryPosition)
{
    const std::vector<std::uint8_t> bytes = {0x9D, 0x3C, 0xF0, 0x0F, 0xA5, 0x5A, 0x81, 0x7E, 0xC3, 0x18, 0x66};
    for (std::size_t start = 0; start <= bytes.size() * 8 + 8; ++start) {
        const BitReader windowReader(bytes.data(), bytes.size(), start);
        const std::uint64_t window = windowReader.PeekWindow();
        BitReader bitReader(bytes.data(), bytes.size(), start);
        std::uint64_t expected = 0;
        for (int bit = 0; bit < 56; ++bit) {
            expected = (expected << 1) | bitReader.ReadBits(1);
        }
        EXPECT_EQ(window >> 8, expected) << "from bit " << start;
    }
}

TEST(BitReaderTest, EmptyRangeReadsZeros)
{
    BitReader reader(nullptr, 0);
    EXPECT_EQ(reader.ReadBits(20), 0u);
    EXPECT_FALSE(reader.ReadBit());
}

}  // namespace
}  // namespace velomar::audio::decoder
