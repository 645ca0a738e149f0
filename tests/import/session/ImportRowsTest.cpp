// Rows and totals from tables of contents, including discs with data tracks.
#include "import/session/ImportRows.h"

#include <gtest/gtest.h>

namespace velomar::import::test {
namespace {

// Builds a table of contents from (start sector, data flag) pairs in disc order, numbering tracks
// from 1 and turning the last pair into the lead-out. The list must not be empty, since the last
// entry is taken with back().
drive::mmc::Toc TocOf(std::initializer_list<std::pair<std::int32_t, bool>> tracksThenLeadOut)
{
    drive::mmc::Toc toc;
    std::uint8_t number = 1;
    for (const auto& [lba, data] : tracksThenLeadOut) {
        toc.entries.push_back(
            drive::mmc::TocEntry{static_cast<std::uint8_t>(data ? 0x14 : 0x10), number++, lba, {}});
    }
    // The lead-out's running number is overwritten, so lastTrack below counts only the real
    // tracks: three pairs give tracks 1 and 2.
    toc.entries.back().track = disc::kLeadOutTrack;
    toc.firstTrack = 1;
    toc.lastTrack = static_cast<std::uint8_t>(toc.entries.size() - 1);
    return toc;
}

std::vector<std::pair<std::int32_t, std::int32_t>> Ranges(const std::vector<ImportRow>& rows)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    for (const auto& row : rows) {
        ranges.emplace_back(row.startSector, row.endSector);
    }
    return ranges;
}

TEST(ImportRows, EveryTrackIsARowWithNumberTitleAndLength)
{
    const auto rows = RowsOf(TocOf({{0, false}, {16000, false}, {23521, false}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].NumberText(), "02");
    EXPECT_EQ(rows[1].title, "Track 02");
    EXPECT_EQ(rows[0].LengthText(), "03:33");  // 16000 sectors = 213 s
    // The second track spans 23521 - 16000 = 7521 sectors, which is 100 whole seconds at 75
    // sectors a second.
    EXPECT_EQ(rows[1].LengthText(), "01:40");
    EXPECT_EQ(Ranges(rows), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 16000}, {16000, 23521}}));
    EXPECT_TRUE(rows[0].audio);
    EXPECT_FALSE(rows[0].checked);
}

TEST(ImportRows, AudioBeforeADataSessionEndsWhereTheSessionGapBegins)
{
    // Enhanced CD: two audio tracks, then the data track of the second session.
    const auto rows = RowsOf(TocOf({{0, false}, {15000, false}, {40000, true}, {52000, false}}));
    ASSERT_EQ(rows.size(), 3u);
    // The second audio track ends at 28600, which is 11400 sectors before the data track's start
    // at 40000, not at 40000 itself. The data row keeps its table range.
    EXPECT_EQ(Ranges(rows), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                {0, 15000}, {15000, 28600}, {40000, 52000}}));
    EXPECT_FALSE(rows[2].audio);
    EXPECT_EQ(rows[2].title, "Track 03");
    EXPECT_EQ(rows[1].LengthText(), "03:01");  // 13600 sectors

    // Mixed mode: the data track first changes nothing for the audio after it.
    const auto mixed = RowsOf(TocOf({{0, true}, {20000, false}, {30000, false}}));
    // With the data track first, the audio tracks keep their table ends, and the last one ends at
    // the lead-out.
    EXPECT_EQ(Ranges(mixed),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 20000}, {20000, 30000}}));
    // A track too short to lose the gap keeps its table end.
    const auto shortTrack = RowsOf(TocOf({{0, false}, {5000, true}, {9000, false}}));
    // Taking 11400 from 5000 would fall below the track's start at 0, so the end stays at 5000.
    EXPECT_EQ(shortTrack[0].endSector, 5000);
}

TEST(ImportRows, SelectionTotalsInEveryState)
{
    EXPECT_EQ(SelectionTotals({}), "No Audio CD Found.");
    auto rows = RowsOf(TocOf({{0, false}, {16000, false}, {23521, false}, {30000, false}}));
    EXPECT_EQ(SelectionTotals(rows), "No tracks selected.");
    rows[0].checked = true;
    rows[1].checked = true;
    // 16000 + 7521 = 23521 sectors is 313 s with 46 frames left over, shown as minutes, seconds
    // and frames.
    EXPECT_EQ(SelectionTotals(rows), "Total 2 tracks selected, Length : 05:13:46");
    rows[0].checked = false;
    // Only the 7521-sector track remains: 100 s and 21 frames.
    EXPECT_EQ(SelectionTotals(rows), "Total 1 tracks selected, Length : 01:40:21");
    rows[1].endSector = rows[1].startSector;
    // A checked row whose end equals its start adds nothing and is not counted, so no track is
    // selected.
    EXPECT_EQ(SelectionTotals(rows), "No tracks selected.");
}

}  // namespace
}  // namespace velomar::import::test
