// The image recorder finds a raw burn's tracks, catalog number and ISRCs in
// the Q subchannel the program encodes: what goes in comes back out.
#include "disc/CueSheet.h"
#include "disc/PqEncoder.h"
#include "disc/RawBlock.h"
#include "drive/emulated/RawTrackMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace velomar::drive::emulated {
namespace {

// Encodes the Q subchannel of a three-track disc with a catalog number, two ISRCs, a hidden track
// in track 1's pre-gap and an extra index. Each sector is then fed into a RawTrackMap in both the
// 16-byte and the raw 96-byte subchannel form. Both forms must yield the same tracks, indexes,
// codes and lead-out.
TEST(RawTrackMap, CatalogNumberIsrcsAndAHiddenTrackComeBackFromTheSubchannel)
{
    disc::DiscModel model;
    model.catalogNumber = "0724384260928";
    model.tracks.resize(3);
    model.tracks[0].lengthSectors = 1125;
    model.tracks[0].preGapSectors = 750;  // a hidden track from LBA 0
    model.tracks[0].isrc = "GBAYE9900001";
    model.tracks[1].lengthSectors = 1238;
    model.tracks[1].preGapSectors = 262;
    model.tracks[1].isrc = "USRC17607839";
    model.tracks[1].indexOffsets = {463};
    model.tracks[2].lengthSectors = 1125;
    const disc::CueSheetBuild build = disc::BuildMmcCueSheet(model, disc::LeadInContent::Silence);
    ASSERT_TRUE(build.sheet) << build.diagnostic;
    const disc::PqEncoderSetup setup = disc::MakePqEncoder(disc::CueSheetBytes(*build.sheet), 0, -11000);
    ASSERT_TRUE(setup.encoder) << setup.diagnostic;
    for (const auto format : {disc::SubchannelFormat::Pq16, disc::SubchannelFormat::PwRaw}) {
        RawTrackMap map;
        std::vector<std::uint8_t> block(disc::SubchannelBytes(format));
        // The loop runs ten sectors into the lead-out.
        for (std::int32_t lba = 0; lba < disc::LeadOutLba(model) + 10; ++lba) {
            disc::WriteSubchannel(setup.encoder->FrameAt(lba), format, block);
            map.AddSector(lba, block);
        }
        EXPECT_EQ(map.Catalog(), "0724384260928");
        ASSERT_EQ(map.Tracks().size(), 3U);
        EXPECT_EQ(map.Tracks()[0].isrc, "GBAYE9900001");
        EXPECT_EQ(map.Tracks()[1].isrc, "USRC17607839");
        EXPECT_EQ(map.Tracks()[2].isrc, "");
        const auto& first = map.Tracks()[0].indexes;
        ASSERT_EQ(first.size(), 2U);
        EXPECT_EQ(first[0].number, 0);
        EXPECT_EQ(first[0].lba, 0);  // the stream's first sector, whatever its Q carries
        EXPECT_EQ(first[1].lba, 750);
        const auto& second = map.Tracks()[1].indexes;
        ASSERT_EQ(second.size(), 3U);
        // Track 2 begins after 750 + 1125 sectors; its index 1 is 262 later (2137) and its extra
        // index 463 after that (2600).
        EXPECT_EQ(second[0].lba, 1875);
        EXPECT_EQ(second[1].lba, 2137);
        EXPECT_EQ(second[2].lba, 2600);
        // 2137 + 1238 + 1125 = 4500.
        EXPECT_EQ(map.LeadOut(), 4500);
    }
}

}  // namespace
}  // namespace velomar::drive::emulated
