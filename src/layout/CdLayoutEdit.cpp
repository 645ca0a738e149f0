// The editing commands of the layout. Each acts on the first selected row.
#include "layout/CdLayout.h"

#include "layout/TrackTexts.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velomar::layout {

void CdLayout::RemoveRow(std::size_t row)
{
    if (observer_ != nullptr) {
        observer_->RowsToRemove(row, 1);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    if (observer_ != nullptr) {
        observer_->RowsRemoved();
    }
    NoticeSelection();
}

void CdLayout::RemoveAllRows()
{
    if (rows_.empty()) {
        return;
    }
    if (observer_ != nullptr) {
        observer_->RowsToRemove(0, rows_.size());
    }
    rows_.clear();
    if (observer_ != nullptr) {
        observer_->RowsRemoved();
    }
    NoticeSelection();
}

void CdLayout::DeleteSelected()
{
    const auto selected = FirstSelected();
    if (!selected) {
        return;
    }
    RemoveRow(*selected);
    modified_ = true;
    if (!rows_.empty()) {
        SelectOnly(std::min(*selected, rows_.size() - 1));
    }
    UpdateTotals();
    Renumber();
}

void CdLayout::RemoveUncheckedSearchRows()
{
    const auto goes = [](const Row& row) { return row.searchResult && !row.track->checked; };
    // From the end, a run of rows at a time: the rows before a run keep
    // their places, so each notice names rows as they then stand.
    std::size_t end = rows_.size();
    while (end > 0) {
        if (!goes(rows_[end - 1])) {
            --end;
            continue;
        }
        std::size_t first = end - 1;
        while (first > 0 && goes(rows_[first - 1])) {
            --first;
        }
        if (observer_ != nullptr) {
            observer_->RowsToRemove(first, end - first);
        }
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                    rows_.begin() + static_cast<std::ptrdiff_t>(end));
        if (observer_ != nullptr) {
            observer_->RowsRemoved();
        }
        end = first;
    }
    NoticeSelection();
}

void CdLayout::DeleteAll()
{
    modified_ = true;
    RemoveAllRows();
    UpdateTotals();
}

void CdLayout::NewLayout(const std::filesystem::path& path)
{
    RemoveAllRows();
    layoutPath_ = path;
    modified_ = false;
    UpdateTotals();
}

void CdLayout::MarkSaved(const std::filesystem::path& path)
{
    layoutPath_ = path;
    modified_ = false;
    UpdateCommandState();
}

// Rows change places whole: track, number text and selection; the moved row
// is then the selected one.
void CdLayout::ExchangeRows(std::size_t from, std::size_t to)
{
    std::swap(rows_.at(from), rows_.at(to));
    NoticeChanged(std::min(from, to), std::max(from, to));
    // The selected row moved with its place.
    NoticeSelection();
    SelectOnly(to);
    modified_ = true;
    UpdateCommandState();
    Renumber();
}

void CdLayout::MoveUp()
{
    const auto selected = FirstSelected();
    if (!selected || *selected == 0) {
        return;
    }
    ExchangeRows(*selected, *selected - 1);
}

void CdLayout::MoveDown()
{
    const auto selected = FirstSelected();
    if (!selected || *selected + 1 >= rows_.size()) {
        return;
    }
    ExchangeRows(*selected, *selected + 1);
}

void CdLayout::MoveRow(std::size_t from, std::size_t to)
{
    if (from >= rows_.size() || to >= rows_.size() || from == to) {
        return;
    }
    const auto first = rows_.begin();
    if (from < to) {
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    } else {
        std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
    }
    NoticeChanged(std::min(from, to), std::max(from, to));
    // The selected row moved with its place.
    NoticeSelection();
    SelectOnly(to);
    modified_ = true;
    Renumber();
}

void CdLayout::SetAllChecked(bool checked)
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        OnCheckChanged(row, checked);
    }
    UpdateTotals();
}

// The records change, not only what the list shows: burn, CD-Text, saving
// and the cover all read them. A playlist names its tracks by these texts,
// so a layout whose texts changed is modified.
std::size_t CdLayout::ApplyTagTexts(const std::filesystem::path& path, const std::string& title,
                                    const std::string& artist, const std::string& album)
{
    const auto cut = [](const std::string& text) {
        return std::string(platform::CutUtf8(text, platform::kTextFieldLimit));
    };
    const std::string newTitle = title.empty() ? FileTitleOf(path) : cut(title);
    std::size_t changed = 0;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        auto& track = *rows_[index].track;
        if (track.path != path) {
            continue;
        }
        if (track.title == newTitle && track.artist == cut(artist) && track.album == cut(album)) {
            continue;
        }
        track.title = newTitle;
        track.artist = cut(artist);
        track.album = cut(album);
        NoticeChanged(index, index);
        ++changed;
    }
    if (changed > 0) {
        modified_ = true;
        UpdateCommandState();
    }
    return changed;
}

}  // namespace velomar::layout
