// Where each track of a whole CUE sheet lies on the disc: the table of
// contents the original had, worked out from the rows alone.
#include "burn/job/MasteredDisc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::burn {
namespace {

// Bytes in one audio sector. A row's sector count times this gives the track's pcmBytes, so 1500
// sectors become 3,528,000 bytes.
constexpr std::int64_t kSectorBytes = 2352;

// One CUE track as the sheet describes it, every field in sectors. Fields left out of an aggregate
// stay zero, so {1500, 0, 150} is a 1500-sector track with a 150-sector pre-gap before its range.
struct Row {
    std::int64_t sectors = 0;
    std::int32_t preGapInRange = 0;
    std::int32_t preGapBeforeRange = 0;
    std::int32_t silenceBefore = 0;
    std::int32_t silenceAfter = 0;
};

// Makes one BurnTrack per row. All of them name the same sheet and catalog and carry the full
// track count, and they are numbered from 1 in row order, so the result is a whole sheet in its
// order unless a test changes a track afterwards.
std::vector<BurnTrack> SheetTracks(const std::vector<Row>& rows, const std::string& sheet = "/a/disc.cue")
{
    std::vector<BurnTrack> tracks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BurnTrack track;
        track.pcmBytes = rows[i].sectors * kSectorBytes;
        layout::CueTrack cue;
        cue.disc.sheet = sheet;
        cue.disc.trackCount = static_cast<int>(rows.size());
        cue.disc.catalog = "0724384260928";
        cue.number = static_cast<int>(i) + 1;
        cue.preGapInRange = rows[i].preGapInRange;
        cue.preGapBeforeRange = rows[i].preGapBeforeRange;
        cue.silenceBefore = rows[i].silenceBefore;
        cue.silenceAfter = rows[i].silenceAfter;
        track.cue = cue;
        tracks.push_back(std::move(track));
    }
    return tracks;
}

TEST(MasteredDisc, TheTrackStartsAreTheSheets)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::int32_t> starts;
        std::vector<std::int32_t> preGaps;
        std::int32_t leadOut;
    };
    // In the first case track 1 starts 750 sectors into its file, before it a hidden track. Track
    // 2 starts 262 into its own range at 1875 + 262 = 2137, and track 3 at 1875 + 1500 = 3375. In
    // the second case the pre-gaps are taken from the end of the track before, so the starts stay
    // at 0, 1500, 3000. In the third, 75 sectors of silence after track 1 and 150 before track 2
    // put track 2 at 1500 + 75 + 150 = 1725.
    const Case cases[] = {
        {"hidden track and gaps in the track before",
         {{1875, 750}, {1500, 262}, {1125}},
         {750, 2137, 3375},
         {750, 262, 0},
         4500},
        {"gaps appended to the file before", {{1500}, {1500, 0, 150}, {1500, 0, 75}}, {0, 1500, 3000}, {0, 150, 75}, 4500},
        {"silence the sheet adds", {{1500, 0, 0, 0, 75}, {1500, 0, 0, 150, 0}}, {0, 1725}, {0, 150}, 3225},
        {"a short last track", {{1500}, {10}}, {0, 1500}, {0, 0}, 1510},
    };
    for (const Case& c : cases) {
        const std::vector<BurnTrack> tracks = SheetTracks(c.rows);
        const std::optional<MasteredDisc> mastered = MasteredDiscOf(tracks);
        ASSERT_TRUE(mastered) << c.name;
        EXPECT_EQ(disc::TrackStartLbas(mastered->model), c.starts) << c.name;
        EXPECT_EQ(disc::LeadOutLba(mastered->model), c.leadOut) << c.name;
        // Summing every track's stream, silences included, must reach the lead-out, for example
        // 1500 + 75 + 150 + 1500 = 3225 in the silence case.
        std::int32_t stream = 0;
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            EXPECT_EQ(mastered->model.tracks[i].preGapSectors, c.preGaps[i]) << c.name << " track " << i + 1;
            stream += mastered->stream[i].Sectors();
        }
        // The writer's stream ends where the lead-out begins.
        EXPECT_EQ(stream, c.leadOut) << c.name;
        EXPECT_EQ(mastered->model.catalogNumber, "0724384260928") << c.name;
    }
}

TEST(MasteredDisc, OnlyAWholeSheetInItsOrderIsBurnedAsMastered)
{
    // Each variant below breaks one condition of the whole-sheet rule: two tracks swapped, the
    // last one dropped, one track naming another sheet, one track with no cue at all.
    const std::vector<Row> rows = {{1500}, {1500}, {1500}};
    std::vector<BurnTrack> reordered = SheetTracks(rows);
    std::swap(reordered[0], reordered[1]);
    std::vector<BurnTrack> partial = SheetTracks(rows);
    partial.pop_back();
    std::vector<BurnTrack> mixed = SheetTracks(rows);
    mixed[2].cue->disc.sheet = "/b/other.cue";
    std::vector<BurnTrack> plain = SheetTracks(rows);
    plain[1].cue.reset();
    EXPECT_TRUE(MasteredDiscOf(SheetTracks(rows)));
    for (const auto* tracks : {&reordered, &partial, &mixed, &plain}) {
        EXPECT_FALSE(MasteredDiscOf(*tracks));
    }
    // A pre-gap that reaches back over the whole track before cannot be
    // written as the sheet says.
    EXPECT_FALSE(MasteredDiscOf(SheetTracks({{100}, {1500, 0, 100}})));
}

}  // namespace
}  // namespace velomar::burn
