/*
 * Tests Id3v2TagSize on a ten-byte header and on a file. The size is the header plus the sync-safe
 * body size, plus ten bytes of footer when flag 0x10 is set. Anything that is not a valid tag at
 * offset zero gives 0.
 */
#include "tags/Id3v2TagSize.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace velomar::tags {
namespace {

struct SizeCase {
    const char* name;
    std::uint8_t header[kId3v2HeaderBytes];
    std::uint32_t size;
};

class Id3v2HeaderTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Id3v2HeaderTest, SizeCountsHeaderBodyAndFooter)
{
    EXPECT_EQ(Id3v2TagSize(GetParam().header), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Id3v2HeaderTest,
    ::testing::Values(
        // Body sizes are stored seven bits a byte: 0x01 0x7F is 255.
        SizeCase{"Version3", {'I', 'D', '3', 3, 0, 0, 0, 0, 0x01, 0x7F}, 10 + 255},
        SizeCase{"LargestBody", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 0x0FFFFFFF},
        SizeCase{"Version4WithFooter", {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0x02, 0x00}, 10 + 256 + 10},
        SizeCase{"EmptyBody", {'I', 'D', '3', 2, 0, 0, 0, 0, 0, 0}, 10},
        SizeCase{"SizeByteWithHighBit", {'I', 'D', '3', 3, 0, 0, 0, 0, 0x80, 0x00}, 0},
        SizeCase{"UnknownVersion", {'I', 'D', '3', 0xFF, 0, 0, 0, 0, 0, 1}, 0},
        SizeCase{"UnknownRevision", {'I', 'D', '3', 3, 0xFF, 0, 0, 0, 0, 1}, 0},
        SizeCase{"NoTag", {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0}, 0},
        SizeCase{"TrailingTagOnly", {'T', 'A', 'G', 'x', 'x', 'x', 0, 0, 0, 0}, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Id3v2FileTest, ReadsTheTagAtTheStartOfTheFileOnly)
{
    test::TempFolder folder;
    // 0x14 is a body of 20 bytes, so the tag spans 10 + 20 = 30 bytes.
    const std::string header("ID3\x03\x00\x00\x00\x00\x00\x14", 10);
    test::WriteFile(folder / "tagged.mp3", header + std::string(20, 'x') + "\xFF\xFB\x90\x64");
    EXPECT_EQ(Id3v2TagSize(folder / "tagged.mp3"), 30U);

    // The same header one byte into the file is not found.
    test::WriteFile(folder / "late.mp3", "x" + header + std::string(20, 'x'));
    EXPECT_EQ(Id3v2TagSize(folder / "late.mp3"), 0U);

    // Four bytes are too few for a header, and a missing file also gives 0.
    test::WriteFile(folder / "short.mp3", "ID3\x03");
    EXPECT_EQ(Id3v2TagSize(folder / "short.mp3"), 0U);
    EXPECT_EQ(Id3v2TagSize(folder / "missing.mp3"), 0U);
}

}  // namespace
}  // namespace velomar::tags
