// CD-Text packs taken from the lead-in's R-W subchannel.
#include <gtest/gtest.h>

#include <algorithm>

#include "DriveCommands.h"

namespace velomar::drive::test {
namespace {

using namespace emulated;

// Round-trips CD-Text packs through the emulated lead-in. EncodeCdText builds packs from the
// album-then-track titles and performers, LeadInSectors spreads them over lead-in sectors, and
// CdTextCollector gathers them back, dropping any pack whose CRC fails. The same packs are also
// decoded into titles per track, and written to and parsed from a CD-Text file, either bare or
// behind a four-byte length header.
TEST(CdTextPacks, LeadInSectorsGiveBackEveryPackOnceInSequenceOrder)
{
    // A 30-character title runs over more than one pack, so the collector must join packs across
    // sectors in sequence order.
    const auto packs = EncodeCdText({"A long album title of thirty c", "T1"}, {"XY", "P"});
    CdTextCollector collector;
    for (const Bytes& sector : LeadInSectors(packs, 40)) {
        collector.AddLeadInSector(sector);
    }
    EXPECT_EQ(collector.Packs(), packs);
}

TEST(CdTextPacks, PackWithABadCrcIsLeftOut)
{
    auto packs = EncodeCdText({"ABC", "T1"}, {"XY", "P"});
    std::vector<CdTextPack> damaged = packs;
    // One flipped bit in pack 1's body breaks its CRC; every other pack must still come back.
    damaged[1][7] ^= 0x01;
    CdTextCollector collector;
    for (const Bytes& sector : LeadInSectors(damaged, 5)) {
        collector.AddLeadInSector(sector);
    }
    packs.erase(packs.begin() + 1);
    EXPECT_EQ(collector.Packs(), packs);
}

TEST(CdTextPacks, CrcOfAllZeroBytesIsFFFF)
{
    // Sixteen zero data bytes with FF FF in the CRC field (bytes 16–17) must pass the check.
    CdTextPack pack{};
    pack[16] = 0xFF;
    pack[17] = 0xFF;
    EXPECT_TRUE(PackCrcValid(pack));
}

TEST(CdTextPacks, TitlesSpanningPacksAreDecodedByTrack)
{
    const auto packs =
        EncodeCdText({"A long album title of thirty c", "Second", "Third"}, {"Band", "", "Guest"});
    const CdTextTitles titles = DecodeTitles(packs);
    EXPECT_EQ(titles.albumTitle, "A long album title of thirty c");
    EXPECT_EQ(titles.albumPerformer, "Band");
    EXPECT_EQ(titles.trackTitles, (std::map<int, std::string>{{1, "Second"}, {2, "Third"}}));
    EXPECT_EQ(titles.trackPerformers, (std::map<int, std::string>{{1, ""}, {2, "Guest"}}));
}

TEST(CdTextPacks, FileIsBarePacksAndReadsBackWithOrWithoutAHeader)
{
    const auto packs = EncodeCdText({"ABC", "T1"}, {"XY", "P"});
    const Bytes bare = CdTextFileBytes(packs);
    ASSERT_EQ(bare.size(), packs.size() * 18);
    EXPECT_EQ(ParseCdTextFile(bare), packs);

    // The first two header bytes give, big-endian, the pack bytes plus 2. Two more bytes follow
    // before the packs.
    Bytes withHeader = CdTextReplyBytes(packs);
    ASSERT_EQ(withHeader.size(), 4 + bare.size());
    EXPECT_EQ(withHeader[0] * 256 + withHeader[1], static_cast<int>(bare.size() + 2));
    EXPECT_TRUE(std::equal(bare.begin(), bare.end(), withHeader.begin() + 4));
    EXPECT_EQ(ParseCdTextFile(withHeader), packs);
    // Some writers close the file with one zero byte after the packs.
    withHeader.push_back(0);
    EXPECT_EQ(ParseCdTextFile(withHeader), packs);

    // Twenty zero bytes fit neither reading and give no result.
    EXPECT_FALSE(ParseCdTextFile(Bytes(20)).has_value());
}

}  // namespace
}  // namespace velomar::drive::test
