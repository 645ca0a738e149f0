/*
 * Checks how SenseData reads fixed-format sense bytes: the key, code and qualifier, the progress
 * held in bytes 15 to 17, short or empty sense read as zeros, and the rule for a long write in
 * progress.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::transport {
namespace {

std::vector<std::uint8_t> Sense(std::uint8_t key, std::uint8_t additionalLength, std::uint8_t code,
                                std::uint8_t qualifier, std::size_t size = 18)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = 0x70;
    bytes[2] = key;
    bytes[7] = additionalLength;
    bytes[12] = code;
    bytes[13] = qualifier;
    return bytes;
}

// Bytes 15-17 carry the progress of a running BLANK: they are kept.
TEST(SenseData, KeepsTheSenseKeySpecificBytesAndReadsTheProgress)
{
    // Byte 15 with its top bit set marks bytes 16 and 17 as valid, so 0x40 and 0x00 read as a
    // progress of 0x4000.
    auto bytes = Sense(0x02, 10, 0x04, 0x07);
    bytes.resize(18);
    bytes[15] = 0x80;
    bytes[16] = 0x40;
    bytes[17] = 0x00;
    const SenseData sense = SenseData::FromDevice(bytes);
    EXPECT_EQ(sense.length, 18u);
    EXPECT_EQ(sense.Progress(), std::optional<std::uint16_t>(0x4000));
    bytes[15] = 0x00;  // SKSV clear: the bytes mean nothing
    EXPECT_EQ(SenseData::FromDevice(bytes).Progress(), std::nullopt);
    // Sixteen bytes end before the progress field, so there is no progress to read.
    bytes.resize(16);
    EXPECT_EQ(SenseData::FromDevice(bytes).Progress(), std::nullopt) << "cut short";
}

TEST(SenseData, DecodesKeyCodeAndQualifier)
{
    // Only the low four bits of byte 2 are the key, so 0xF5 reads as 5.
    const SenseData sense = SenseData::FromDevice(Sense(0xF5, 10, 0x21, 0x02));
    EXPECT_EQ(sense.Key(), 0x05);
    EXPECT_EQ(sense.AdditionalLength(), 10);
    EXPECT_EQ(sense.Code(), 0x21);
    EXPECT_EQ(sense.Qualifier(), 0x02);
}

TEST(SenseData, ShortSenseReadsMissingFieldsAsZero)
{
    auto bytes = Sense(0x02, 10, 0x04, 0x07);
    // Eight bytes hold the key but end before the code and qualifier.
    const SenseData sense = SenseData::FromDevice(std::span(bytes).first(8));
    EXPECT_EQ(sense.Key(), 0x02);
    EXPECT_EQ(sense.Code(), 0x00);
    EXPECT_EQ(sense.Qualifier(), 0x00);
    EXPECT_FALSE(sense.IsLongWriteInProgress());
    EXPECT_EQ(SenseData::FromDevice({}).Key(), 0x00);
}

struct LongWriteCase {
    std::uint8_t key, additionalLength, code, qualifier;
    bool expected;
};

class LongWriteInProgress : public ::testing::TestWithParam<LongWriteCase> {};

TEST_P(LongWriteInProgress, FollowsTheRule)
{
    const auto c = GetParam();
    EXPECT_EQ(
        SenseData::FromDevice(Sense(c.key, c.additionalLength, c.code, c.qualifier)).IsLongWriteInProgress(),
        c.expected);
}

// Key 2 with code 0x04 and qualifier 0x07 or 0x08 counts as a long write in progress. An
// additional length of 6 is enough and 5 is not, and a different key, code or qualifier does not
// count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongWriteInProgress,
    ::testing::Values(LongWriteCase{2, 10, 0x04, 0x07, true}, LongWriteCase{2, 6, 0x04, 0x08, true},
                      LongWriteCase{2, 5, 0x04, 0x08, false}, LongWriteCase{3, 10, 0x04, 0x08, false},
                      LongWriteCase{2, 10, 0x04, 0x01, false}, LongWriteCase{2, 10, 0x3A, 0x07, false}));

}  // namespace
}  // namespace velomar::drive::transport
