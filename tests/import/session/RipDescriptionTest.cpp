// The MusicBrainz disc id of a published disc, and the head of rip.log.
#include "import/session/RipDescription.h"

#include <gtest/gtest.h>

namespace velomar::import::test {
namespace {

// Builds a table of contents with tracks at the given start sectors, the last dataTracks of them
// marked as data, and a lead-out entry appended at leadOut.
drive::mmc::Toc TocOf(const std::vector<std::int32_t>& starts, std::int32_t leadOut, int dataTracks = 0)
{
    drive::mmc::Toc toc;
    toc.firstTrack = 1;
    toc.lastTrack = static_cast<std::uint8_t>(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // For 11 starts and one data track, only i = 10 passes, since 10 + 1 >= 11.
        const bool data = i + static_cast<std::size_t>(dataTracks) >= starts.size();
        toc.entries.push_back(drive::mmc::TocEntry{static_cast<std::uint8_t>(data ? 0x14 : 0x10),
                                                   static_cast<std::uint8_t>(i + 1), starts[i], {}});
    }
    toc.entries.push_back(drive::mmc::TocEntry{0x10, 0xAA, leadOut, {}});
    return toc;
}

// Start sectors of the ten audio tracks of a published disc.
const std::vector<std::int32_t> kLiquid = {0, 12617, 40337, 63075, 93260, 117965, 151715, 184190, 215110, 247305};

TEST(MusicBrainzDiscId, IsThePublishedIdWithOrWithoutTheDataTrackOfACdExtra)
{
    // "Liquid" (Recoil), as MusicBrainz files it: its audio ends at 270335 (LBA + 150).
    EXPECT_EQ(MusicBrainzDiscId(TocOf(kLiquid, 270185)), "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-");
    // Read from the disc, with its data track after the session gap.
    std::vector<std::int32_t> withData = kLiquid;
    withData.push_back(281585);
    // The data track starts at 281585, and 281585 - 11400 = 270185 is the audio end the first call
    // passed, so both give the same id.
    EXPECT_EQ(MusicBrainzDiscId(TocOf(withData, 333651, 1)), "9AQWqQ0eCCwktwPPrIUIYkUw2Uo-");
    // A disc whose only track is data has no audio to identify, so the id is empty.
    EXPECT_EQ(MusicBrainzDiscId(TocOf({0}, 1000, 1)), "");
}

TEST(RipLogHead, NamesTheProgramTheDriveTheTracksAndTheIds)
{
    DiscDescription description;
    description.program = "Velomar 9.9";
    description.drive.vendor = "PLEXTOR ";
    description.drive.product = "DVDR   PX-716A  ";
    description.drive.revision = "1.11";
    // Two tracks, at 0 and 12617, with the lead-out at 40337.
    description.lbaToc = TocOf({0, 12617}, 40337);
    description.cddbId = 0x0C016602;
    description.ident = accuraterip::DiscIdent{2, 1, 2, 0x0C016602};
    const std::string head = RipLogHead(description);
    // Times add 150 to each start: 12617 + 150 = 12767 frames is 2 min 50 s and 17 frames, and
    // 40337 + 150 is 8 min 59 s and 62 frames. Track 2's length is 40337 - 12617 = 27720. The
    // product's trailing spaces are dropped, the CDDB id is uppercase hex, and the AccurateRip id
    // is lowercase with its first field in three digits.
    for (const char* part : {"Velomar 9.9 rip log\n", "Drive: PLEXTOR DVDR   PX-716A (revision 1.11)\n",
                             "      1  00:02:00       0   12617\n", "      2  02:50:17   12617   27720\n",
                             "  Lead-out  08:59:62   40337\n", "CDDB disc id: 0C016602\n",
                             "MusicBrainz disc id: ", "AccurateRip disc id: 002-00000001-00000002-0c016602\n"}) {
        EXPECT_NE(head.find(part), std::string::npos) << part << "\n" << head;
    }
}

}  // namespace
}  // namespace velomar::import::test
