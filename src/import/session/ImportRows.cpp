/*
 * Makes one import row for every table entry except the last, whose start only marks where the row
 * before it ends. It also formats row numbers, lengths and the totals of ticked rows, counting 75
 * sectors a second.
 */
#include "import/session/ImportRows.h"

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::import {
namespace {

constexpr std::int32_t kSectorsPerSecond = 75;

std::int32_t EndOf(const drive::mmc::Toc& toc, std::size_t track)
{
    const drive::mmc::TocEntry& entry = toc.entries[track];
    const drive::mmc::TocEntry& next = toc.entries[track + 1];
    const bool dataFollows = next.track != disc::kLeadOutTrack && !toc.IsAudio(next);
    // Example: an audio track at 150 followed by a data track at 200000 ends at 188600. If taking
    // off the gap would not leave the end after the start, the next entry's start is used as the
    // end.
    if (toc.IsAudio(entry) && dataFollows && next.lba - kSessionGapSectors > entry.lba) {
        return next.lba - kSessionGapSectors;
    }
    return next.lba;
}

}  // namespace

std::string ImportRow::NumberText() const
{
    return app::FormatText("%02d", {std::int64_t{index} + 1});
}

std::string ImportRow::LengthText() const
{
    // Example: 13500 sectors is 180 seconds, shown as "03:00".
    const std::int64_t seconds = Sectors() / kSectorsPerSecond;
    return app::FormatText("%02d:%02d", {seconds / 60, seconds % 60});
}

std::vector<ImportRow> RowsOf(const drive::mmc::Toc& lbaToc)
{
    std::vector<ImportRow> rows;
    // EndOf reads entry track + 1, and this loop's bound guarantees that entry exists.
    for (std::size_t track = 0; track + 1 < lbaToc.entries.size(); ++track) {
        ImportRow row;
        row.index = static_cast<int>(track);
        row.title = app::LangFormat(app::kTextTrackNumber, {std::int64_t{row.index} + 1});
        row.startSector = lbaToc.entries[track].lba;
        row.endSector = EndOf(lbaToc, track);
        row.audio = lbaToc.IsAudio(lbaToc.entries[track]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string SelectionTotals(const std::vector<ImportRow>& rows)
{
    if (rows.empty()) {
        return app::LangString(app::kTextNoAudioCd);
    }
    std::int64_t ticked = 0;
    std::int64_t sectors = 0;
    for (const ImportRow& row : rows) {
        if (row.checked) {
            ++ticked;
            sectors += row.Sectors();
        }
    }
    // If the ticked rows all have zero length, the result is the same "nothing selected" message
    // as when no row is ticked.
    if (ticked == 0 || sectors == 0) {
        return app::LangString(app::kTextNoTracksSelected);
    }
    // The arguments are minutes, seconds and leftover sectors: 13580 sectors is 181 seconds,
    // giving 3, 1 and 5.
    return app::LangFormat(app::kTextTracksSelected,
                           {ticked, sectors / kSectorsPerSecond / 60, (sectors / kSectorsPerSecond) % 60,
                            sectors % kSectorsPerSecond});
}

}  // namespace velomar::import
