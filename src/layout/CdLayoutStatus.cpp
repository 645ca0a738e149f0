// Numbering, totals, command state and the table of contents of the layout.
#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/CdLayout.h"
#include "layout/TrackTexts.h"

namespace velomar::layout {
// Counts only rows whose track is checked; unchecked rows get no number and add nothing to the
// totals.
std::int64_t CdLayout::CheckedRowCount() const
{
    std::int64_t count = 0;
    for (const auto& row : rows_) {
        count += row.track->checked ? 1 : 0;
    }
    return count;
}

void CdLayout::Renumber()
{
    std::int64_t number = 0;
    // The changed span runs from the first to the last row whose number text differed, so a single
    // notice covers them all, including unchecked rows in between.
    std::optional<std::size_t> firstChanged;
    std::size_t lastChanged = 0;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        auto& row = rows_[index];
        if (!row.track->checked) {
            continue;
        }
        std::string text = NumberText(++number);
        if (row.numberText != text) {
            row.numberText = std::move(text);
            // value_or keeps the first index once it is set; e.g. texts changing at rows 2 and 5
            // give the span 2 to 5.
            firstChanged = firstChanged.value_or(index);
            lastChanged = index;
        }
    }
    if (firstChanged) {
        NoticeChanged(*firstChanged, lastChanged);
    }
    // The layout is marked modified even when no number changed, and the command state is
    // recomputed because its canSave follows modified_.
    modified_ = true;
    UpdateCommandState();
}

const LayoutTotals& CdLayout::UpdateTotals()
{
    LayoutTotals totals;
    for (const auto* track : CheckedTracks()) {
        ++totals.trackCount;
        totals.totalSeconds += SecondsOf(*track);
    }
    totals.statusText = app::LangFormat(
        app::kTextLayoutTotals, {totals.trackCount, totals.totalSeconds / 60, totals.totalSeconds % 60});
    // Comparing before the assignment makes the status notice fire only when the count, the length
    // or the text really differs.
    const bool changed = totals != totals_;
    totals_ = std::move(totals);
    UpdateCommandState();
    if (changed) {
        NoticeStatus();
    }
    return totals_;
}

const CommandState& CdLayout::UpdateCommandState()
{
    const auto selected = FirstSelected();
    CommandState state;
    state.canDelete = state.canPlay = state.canShowProperties = selected.has_value();
    state.canMoveUp = selected && *selected > 0;
    // e.g. with 3 rows and index 2 selected, moving up is allowed and moving down is not, since 2
    // + 1 < 3 fails.
    state.canMoveDown = selected && *selected + 1 < rows_.size();
    state.canBurn = !rows_.empty();
    state.canSave = modified_;
    // A layout with no path shows the new-layout text in the window title instead of a file name.
    const auto name = layoutPath_.empty() ? app::LangString(app::kTextNewLayout) : FileTitleOf(layoutPath_);
    state.windowTitle = app::FormatText("Velomar - [%s]", {name});
    const bool changed = state != commands_;
    commands_ = std::move(state);
    if (changed) {
        NoticeStatus();
    }
    return commands_;
}

std::string CdLayout::CopyTableOfContents() const
{
    std::string text;
    // Numbers count checked tracks only, starting at 1, as Renumber numbers them.
    std::int64_t number = 1;
    for (const auto* track : CheckedTracks()) {
        const auto seconds = SecondsOf(*track);
        if (!track->artist.empty()) {
            text += app::FormatText("%d\t%s - %s\t%02d:%02d\n",
                                    {number, track->artist, track->title, seconds / 60, seconds % 60});
        } else {
            text += app::LangFormat(app::kTextUnknownArtistEntry,
                                    {number, track->title, seconds / 60, seconds % 60});
        }
        ++number;
    }
    // The text ends with an extra blank line; with no checked tracks it is a single newline.
    return text + "\n";
}

std::vector<const LayoutTrack*> CdLayout::CheckedTracks() const
{
    std::vector<const LayoutTrack*> tracks;
    for (const auto& row : rows_) {
        if (row.track->checked) {
            tracks.push_back(row.track.get());
        }
    }
    return tracks;
}

std::vector<LayoutTrack*> CdLayout::CheckedTracks()
{
    std::vector<LayoutTrack*> tracks;
    for (auto& row : rows_) {
        if (row.track->checked) {
            tracks.push_back(row.track.get());
        }
    }
    return tracks;
}

}  // namespace velomar::layout
