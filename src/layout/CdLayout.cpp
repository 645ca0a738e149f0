/*
 * Keeps the rows of the CD layout and reports every change to an optional observer. Each row pairs
 * an owned track with its number text, selection flag, a key that never repeats, and the flags for
 * a pending measurement and for a search origin. Insertion, check changes and measurement all run
 * in the same order: they change the rows, notify the observer, then select, recount totals and
 * renumber. A track with an estimated length is measured when checked, either here through the
 * measurer or on another thread through the starter; in the second case FinishMeasurement
 * completes the work by key.
 */
#include "layout/CdLayout.h"

#include "layout/TrackTexts.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <utility>

namespace velomar::layout {
namespace {

// Whoever made the record, its texts keep the limit the columns and the
// CD-Text are built for.
void CutTextFields(LayoutTrack& track)
{
    for (auto* text : {&track.title, &track.artist, &track.album}) {
        // The string is resized to the byte length of its cut prefix, which truncates it in place.
        text->resize(platform::CutUtf8(*text, platform::kTextFieldLimit).size());
    }
}

}  // namespace

CdLayout::CdLayout(app::MessageBoxPresenter& presenter, TrackMeasurer measurer)
    : presenter_(presenter), measurer_(std::move(measurer))
{
    // The totals and the status text hold for the empty layout from the start.
    UpdateTotals();
}

std::string CdLayout::ColumnText(std::size_t row, int column) const
{
    // at() throws when the row is out of range.
    const auto& entry = rows_.at(row);
    return column == kNumberColumn ? entry.numberText : TrackColumnText(*entry.track, column);
}

void CdLayout::SetSelected(std::size_t row, bool selected)
{
    // An out-of-range row, or one already in that state, produces no notice.
    if (row >= rows_.size() || rows_[row].selected == selected) {
        return;
    }
    rows_[row].selected = selected;
    UpdateCommandState();
    NoticeSelection();
}

void CdLayout::SelectRows(const std::vector<std::size_t>& rows)
{
    std::vector<bool> wanted(rows_.size(), false);
    for (const std::size_t row : rows) {
        // Indices out of range are ignored and duplicates do no harm; a notice is sent only when
        // some flag changed.
        if (row < wanted.size()) {
            wanted[row] = true;
        }
    }
    bool changed = false;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        changed = changed || rows_[index].selected != wanted[index];
        rows_[index].selected = wanted[index];
    }
    if (changed) {
        UpdateCommandState();
        NoticeSelection();
    }
}

void CdLayout::SelectOnly(std::size_t row)
{
    bool changed = false;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        // A row out of range leaves every row unselected.
        changed = changed || rows_[index].selected != (index == row);
        rows_[index].selected = index == row;
    }
    // The command state is refreshed even when the selection stays as it was.
    UpdateCommandState();
    if (changed) {
        NoticeSelection();
    }
}

std::vector<std::size_t> CdLayout::SelectedRows() const
{
    std::vector<std::size_t> selected;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (rows_[index].selected) {
            selected.push_back(index);
        }
    }
    return selected;
}

std::optional<std::size_t> CdLayout::FirstSelected() const
{
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        if (rows_[index].selected) {
            return index;
        }
    }
    return std::nullopt;
}

void CdLayout::InsertTrack(std::unique_ptr<LayoutTrack> track)
{
    std::vector<std::unique_ptr<LayoutTrack>> one;
    one.push_back(std::move(track));
    InsertTracks(std::move(one));
}

void CdLayout::InsertTracks(std::vector<std::unique_ptr<LayoutTrack>> tracks)
{
    // Null tracks are dropped before the observer is told how many rows are coming.
    std::erase_if(tracks, [](const std::unique_ptr<LayoutTrack>& track) { return !track; });
    // New checked rows are numbered after those already checked: with three checked rows, two
    // checked inserts become "4" and "5".
    std::int64_t checkedRows = CheckedRowCount();
    std::optional<std::size_t> lastChecked;
    const std::size_t first = rows_.size();
    if (observer_ != nullptr && !tracks.empty()) {
        observer_->RowsToInsert(first, tracks.size());
    }
    for (auto& track : tracks) {
        CutTextFields(*track);
        const bool checked = track->checked;
        auto numberText = checked ? NumberText(++checkedRows) : std::string(kUncheckedNumberText);
        // A row counts as a search row only when it arrives unchecked and was found by a search,
        // or is an unprobed MPEG file with an estimated length.
        const bool searchResult = !checked && (track->foundBySearch ||
                                               (track->kind == TrackKind::UnprobedMpeg && !track->lengthExact));
        // Each row takes a fresh key from nextRowKey_, so a key is never reused, even after a row
        // is deleted.
        rows_.push_back(Row{std::move(track), std::move(numberText), false, nextRowKey_++, false, searchResult});
        if (checked) {
            lastChecked = rows_.size() - 1;
        }
    }
    if (observer_ != nullptr && !tracks.empty()) {
        observer_->RowsInserted();
    }
    // Measured once the rows stand: a measurement may show a message box.
    for (std::size_t row = first; row < rows_.size(); ++row) {
        if (rows_[row].track->checked) {
            MeasureIfEstimated(row);
        }
    }
    // What checking each row would have done, once for all: the last one
    // checked is selected and the layout changed.
    if (lastChecked) {
        SelectOnly(*lastChecked);
        Renumber();
    }
    UpdateTotals();
}

void CdLayout::OnCheckChanged(std::size_t row, bool checked)
{
    if (row >= rows_.size()) {
        return;
    }
    auto& track = *rows_[row].track;
    if (track.checked == checked) {
        return;
    }
    track.checked = checked;
    if (checked) {
        MeasureIfEstimated(row);
    } else {
        rows_[row].numberText = std::string(kUncheckedNumberText);
    }
    NoticeChanged(row, row);
    SelectOnly(row);
    UpdateTotals();
    Renumber();
}

// A track checked with an estimated length gets its real one, so that the
// totals and the burn use what the disc will hold. A track that cannot be
// measured stays checked with its estimate when measured here; measured
// elsewhere, the answer decides (FinishMeasurement).
void CdLayout::MeasureIfEstimated(std::size_t row)
{
    auto& entry = rows_[row];
    auto& track = *entry.track;
    // A row already waiting for an answer is not handed to the starter a second time.
    if (track.lengthExact || entry.measuring) {
        return;
    }
    if (starter_) {
        entry.measuring = true;
        // The starter receives its own copy of the track, since its parameter is taken by value.
        starter_(entry.key, track);
        return;
    }
    LayoutTrack measured = track;
    // A missing measurer counts as a failure, and the row stays checked with its estimate.
    if (!measurer_ || !measurer_(measured)) {
        ShowFileError();
        return;
    }
    measured.lengthExact = true;
    track = std::move(measured);
    NoticeChanged(row, row);
}

void CdLayout::NoticeChanged(std::size_t first, std::size_t last)
{
    if (observer_ != nullptr) {
        observer_->RowsChanged(first, last);
    }
}

void CdLayout::NoticeSelection()
{
    if (observer_ != nullptr) {
        observer_->SelectionChanged();
    }
}

void CdLayout::NoticeStatus()
{
    if (observer_ != nullptr) {
        observer_->StatusChanged();
    }
}

void CdLayout::ShowFileError()
{
    presenter_.Show("File Error!", "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Warning});
}

std::size_t CdLayout::PendingMeasurements() const
{
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.measuring; }));
}

void CdLayout::FinishMeasurement(std::uint64_t rowKey, std::optional<LayoutTrack> measured)
{
    // Found by key, not by index, because rows may have moved while the measurement ran.
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [rowKey](const Row& r) { return r.key == rowKey; });
    // An answer for a deleted row, or a second answer for the same row, is dropped.
    if (found == rows_.end() || !found->measuring) {
        return;
    }
    // Cleared first, so that a later check of the row can start a new measurement.
    found->measuring = false;
    const auto row = static_cast<std::size_t>(found - rows_.begin());
    auto& track = *found->track;
    if (!measured) {
        if (track.checked) {
            OnCheckChanged(row, false);
        }
        ShowFileError();
        return;
    }
    // Only the measured fields are copied, so texts or other edits made while the measurement ran
    // are kept.
    track.cdBytes = measured->cdBytes;
    track.kind = measured->kind;
    track.stereo = measured->stereo;
    track.sampleRate = measured->sampleRate;
    track.formatText = measured->formatText;
    track.lengthExact = true;
    NoticeChanged(row, row);
    UpdateTotals();
}

}  // namespace velomar::layout
