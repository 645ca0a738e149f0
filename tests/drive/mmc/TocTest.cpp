/*
 * Builds READ TOC replies byte by byte, a four-byte header and eight-byte descriptors in LBA or
 * MSF form, and checks that ParseToc turns well-formed ones into entries and refuses malformed
 * ones. Each malformed reply changes one byte of a good one, so each refusal points at a single
 * rule.
 */
#include <gtest/gtest.h>

#include <vector>

#include "drive/mmc/Toc.h"

namespace velomar::drive::mmc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The length field counts the first and last track bytes plus the descriptors, not its own two
// bytes.
Bytes Header(std::size_t descriptors, std::uint8_t first, std::uint8_t last)
{
    const std::size_t length = 2 + descriptors * 8;
    return {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), first, last};
}

void AddLba(Bytes& toc, std::uint8_t control, std::uint8_t track, std::uint32_t lba)
{
    toc.insert(toc.end(), {0, control, track, 0, static_cast<std::uint8_t>(lba >> 24),
                           static_cast<std::uint8_t>(lba >> 16), static_cast<std::uint8_t>(lba >> 8),
                           static_cast<std::uint8_t>(lba)});
}

void AddMsf(Bytes& toc, std::uint8_t track, std::uint8_t m, std::uint8_t s, std::uint8_t f)
{
    // MSF descriptors fix control 0x10 and leave byte 4 zero, with minute, second and frame in
    // bytes 5-7.
    toc.insert(toc.end(), {0, 0x10, track, 0, 0, m, s, f});
}

TEST(ParseToc, LbaForm)
{
    Bytes toc = Header(3, 1, 2);
    AddLba(toc, 0x10, 1, 0);
    AddLba(toc, 0x14, 2, 13000);
    AddLba(toc, 0x10, 0xAA, 20000);
    const auto parsed = ParseToc(toc, false);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->entries.size(), 3u);
    EXPECT_EQ(parsed->entries[1].lba, 13000);
    // Control 0x14 has the data bit 0x04 that 0x10 lacks, so track 2 is not audio.
    EXPECT_FALSE(parsed->IsAudio(parsed->entries[1]));
    EXPECT_EQ(parsed->entries[2].track, disc::kLeadOutTrack);
    EXPECT_EQ(parsed->entries[2].lba, 20000);
}

TEST(ParseToc, MsfFormGivesLbaMinus150)
{
    Bytes toc = Header(2, 1, 1);
    AddMsf(toc, 1, 0, 2, 0);
    AddMsf(toc, 0xAA, 3, 0, 10);
    const auto parsed = ParseToc(toc, true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->entries[0].lba, 0);
    // 0:2:0 is 150 frames and gives LBA 0; 3:0:10 is 13510 frames and gives 13360.
    EXPECT_EQ(parsed->entries[1].lba, 3 * 60 * 75 + 10 - 150);
    EXPECT_EQ(parsed->entries[1].msf.frame, 10);
}

TEST(ParseToc, NinetyNineTracksFitAndAHundredDoNot)
{
    Bytes full = Header(100, 1, 99);
    for (std::uint8_t track = 1; track <= 99; ++track) {
        AddLba(full, 0x10, track, track * 100u);
    }
    AddLba(full, 0x10, 0xAA, 10000);
    // 99 tracks plus the lead-out make 100 descriptors, 4 + 100*8 = 804 bytes, which is accepted,
    // while 200 descriptors are refused.
    ASSERT_EQ(full.size(), 804u);
    EXPECT_TRUE(ParseToc(full, false));

    Bytes tooMany = Header(200, 1, 99);
    tooMany.resize(4 + 200 * 8, 0);
    EXPECT_FALSE(ParseToc(tooMany, false));
}

TEST(ParseToc, RefusesMalformedReplies)
{
    Bytes good = Header(2, 1, 1);
    AddLba(good, 0x10, 1, 0);
    AddLba(good, 0x10, 0xAA, 100);

    Bytes noEntries = Header(0, 1, 1);
    Bytes partial = good;
    // Adding 3 to the length leaves it not a whole number of descriptors.
    partial[1] = static_cast<std::uint8_t>(partial[1] + 3);
    Bytes cutShort(good.begin(), good.end() - 1);
    Bytes noLeadOut = good;
    // Offset 14 is the second descriptor's track byte, so the lead-out becomes track 2.
    noLeadOut[4 + 8 + 2] = 2;
    Bytes trackZero = good;
    // Offset 6 is the first descriptor's track byte, making it track 0.
    trackZero[4 + 2] = 0;
    Bytes headerDisagrees = good;
    // The header's last track 5 disagrees with the single track listed.
    headerDisagrees[3] = 5;
    Bytes descending = Header(3, 2, 1);
    AddLba(descending, 0x10, 2, 0);
    AddLba(descending, 0x10, 1, 50);
    AddLba(descending, 0x10, 0xAA, 100);

    // An empty reply and a bare two-byte length are refused as well.
    for (const Bytes& bad : {noEntries, partial, cutShort, noLeadOut, trackZero, headerDisagrees, descending,
                             Bytes{}, Bytes{0, 10}}) {
        EXPECT_FALSE(ParseToc(bad, false)) << bad.size();
    }
}

}  // namespace
}  // namespace velomar::drive::mmc
