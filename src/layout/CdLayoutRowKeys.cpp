/*
 * Finds a row's index by its key, and makes a row's length exact before it plays by measuring a
 * copy of its track, so a failed or missing measurer leaves the row untouched.
 */
#include <algorithm>

#include "layout/CdLayout.h"

namespace velomar::layout {

std::optional<std::size_t> CdLayout::RowOfKey(std::uint64_t key) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [key](const Row& row) { return row.key == key; });
    if (found == rows_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - rows_.begin());
}

bool CdLayout::MeasureForPlaying(std::size_t row)
{
    auto& track = *rows_.at(row).track;
    if (track.lengthExact) {
        return true;
    }
    LayoutTrack measured = track;
    if (!measurer_ || !measurer_(measured)) {
        ShowFileError();
        return false;
    }
    measured.lengthExact = true;
    track = std::move(measured);
    // The row is redrawn and the totals recomputed because its byte length has just changed.
    NoticeChanged(row, row);
    UpdateTotals();
    return true;
}

}  // namespace velomar::layout
