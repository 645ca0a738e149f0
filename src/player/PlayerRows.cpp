/*
 * Maps the player's row keys to CdLayout rows. Each query looks up the key's current row, so keys
 * stay valid while rows move. Neighbours are the rows one index away.
 */
#include "player/PlayerRows.h"

namespace velomar::player {

std::optional<std::uint64_t> LayoutPlayerRows::SelectedRow() const
{
    const auto row = layout_.FirstSelected();
    if (!row) {
        return std::nullopt;
    }
    return layout_.RowKey(*row);
}

std::optional<std::uint64_t> LayoutPlayerRows::RowBefore(std::uint64_t key) const
{
    const auto row = layout_.RowOfKey(key);
    // Row 0 has no row before it.
    if (!row || *row == 0) {
        return std::nullopt;
    }
    return layout_.RowKey(*row - 1);
}

std::optional<std::uint64_t> LayoutPlayerRows::RowAfter(std::uint64_t key) const
{
    const auto row = layout_.RowOfKey(key);
    // With 5 rows, row 4 gives 5 >= 5, so there is no row after it.
    if (!row || *row + 1 >= layout_.RowCount()) {
        return std::nullopt;
    }
    return layout_.RowKey(*row + 1);
}

std::optional<layout::LayoutTrack> LayoutPlayerRows::PrepareRow(std::uint64_t key)
{
    const auto row = layout_.RowOfKey(key);
    // A row that cannot be measured gives no track.
    if (!row || !layout_.MeasureForPlaying(*row)) {
        return std::nullopt;
    }
    return layout_.Track(*row);
}

}  // namespace velomar::player
