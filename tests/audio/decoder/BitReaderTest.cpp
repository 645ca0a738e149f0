#include "audio/decoder/BitReader.h"

#include <gtest/gtest.h>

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

TEST(BitReaderTest, EmptyRangeReadsZeros)
{
    BitReader reader(nullptr, 0);
    EXPECT_EQ(reader.ReadBits(20), 0u);
    EXPECT_FALSE(reader.ReadBit());
}

}  // namespace
}  // namespace velomar::audio::decoder
