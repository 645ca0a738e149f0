#pragma once
// The CD layout: the ordered tracks that become one disc, as the main window
// shows them. Each row owns its track; only checked rows are numbered,
// counted, copied and burned. A view follows the rows, the selection, the
// totals and the command state through the layout's notices, and calls these
// operations for its commands.
#include "app/MessageBox.h"
#include "layout/LayoutObserver.h"
#include "layout/LayoutTrack.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velomar::layout {

// Measures a track's length exactly by walking its whole stream: on success it
// has set `cdBytes` (a multiple of a sector), `kind`, `stereo`, `sampleRate`
// and `formatText`. It works on a copy, so a failure changes nothing.
using TrackMeasurer = std::function<bool(LayoutTrack& track)>;

// Where measuring is slow work for another thread (the desktop program): it is
// handed a copy of the track and the row's key, and the answer comes back
// through CdLayout::FinishMeasurement with the same key.
using MeasurementStarter = std::function<void(std::uint64_t rowKey, LayoutTrack copy)>;

struct LayoutTotals {
    std::int64_t trackCount = 0;
    // What the disc usage bar shows.
    std::int64_t totalSeconds = 0;
    // Status bar pane 1.
    std::string statusText;

    bool operator==(const LayoutTotals&) const = default;
};

// Which toolbar commands are enabled, and the window's title.
struct CommandState {
    bool canDelete = false;
    bool canPlay = false;
    bool canShowProperties = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool canBurn = false;
    bool canSave = false;
    std::string windowTitle;

    bool operator==(const CommandState&) const = default;
};

// The rows the source check found and whether the user had them removed.
struct SourceCheckResult {
    std::vector<std::size_t> rows;
    bool removed = false;
};

class CdLayout {
public:
    CdLayout(app::MessageBoxPresenter& presenter, TrackMeasurer measurer);

    // The one view told of every change (null: none). It must outlive the
    // layout or be taken away first.
    void SetObserver(LayoutObserver* observer) { observer_ = observer; }

    // Rows, in disc order.
    std::size_t RowCount() const { return rows_.size(); }
    const LayoutTrack& Track(std::size_t row) const { return *rows_.at(row).track; }
    LayoutTrack& Track(std::size_t row) { return *rows_.at(row).track; }
    bool IsChecked(std::size_t row) const { return Track(row).checked; }
    std::string ColumnText(std::size_t row, int column) const;

    // Selection: several rows may be selected; commands act on the first.
    bool IsSelected(std::size_t row) const { return rows_.at(row).selected; }
    void SetSelected(std::size_t row, bool selected);
    // Exactly these rows are selected (a view's selection taken over whole).
    void SelectRows(const std::vector<std::size_t>& rows);
    void SelectOnly(std::size_t row);
    std::vector<std::size_t> SelectedRows() const;
    std::optional<std::size_t> FirstSelected() const;

    bool Modified() const { return modified_; }
    const std::filesystem::path& LayoutPath() const { return layoutPath_; }
    const LayoutTotals& Totals() const { return totals_; }
    const CommandState& Commands() const { return commands_; }

    // A track delivered by a probe or a search joins the end of the layout.
    void InsertTrack(std::unique_ptr<LayoutTrack> track);
    // Many at once, as InsertTrack one after the other would leave them; the
    // rows are numbered and counted once, so a playlist of many thousand
    // entries opens in time linear in its length.
    void InsertTracks(std::vector<std::unique_ptr<LayoutTrack>> tracks);
    // The reaction to a click on a row's check box; nothing when the state
    // does not change.
    void OnCheckChanged(std::size_t row, bool checked);

    void Renumber();
    const LayoutTotals& UpdateTotals();
    const CommandState& UpdateCommandState();

    // Checked rows with an estimated length are measured by the starter, once
    // one is set, instead of the measurer; until the answer comes they count
    // with their estimate.
    void SetMeasurementStarter(MeasurementStarter starter) { starter_ = std::move(starter); }
    std::size_t PendingMeasurements() const;
    bool IsMeasuring(std::size_t row) const { return rows_.at(row).measuring; }
    // The answer for the row of `rowKey`: the measured track, or nothing when
    // the file could not be measured, in which case the row is unchecked (a
    // checked row always counts with a real length) and "File Error!" shown.
    // A row deleted meanwhile is not looked for.
    void FinishMeasurement(std::uint64_t rowKey, std::optional<LayoutTrack> measured);

    // After the tag of `path` was written: every row of that file takes the
    // texts (cut like every text of a row); an empty title gives the file's
    // name, as a file without a tag has. Returns how many rows changed; the
    // layout is modified when any did.
    std::size_t ApplyTagTexts(const std::filesystem::path& path, const std::string& title,
                              const std::string& artist, const std::string& album);

    void DeleteSelected();
    void DeleteAll();
    void MoveUp();
    void MoveDown();
    // Takes a row out and puts it in at `to`, the rows between moving up or
    // down by one; the moved row is selected. What a dragged row does.
    void MoveRow(std::size_t from, std::size_t to);
    void SetAllChecked(bool checked);
    // Clearing a search result: the rows a search or a folder listing
    // brought in go while they are unchecked; checked rows stay, and so do
    // rows the user added and unchecked. Unchecked rows count nowhere, so
    // the layout is not changed by it.
    void RemoveUncheckedSearchRows();
    // Whether the row came from a search or a listing (an unchecked track
    // with an estimated length when it arrived).
    bool IsSearchRow(std::size_t row) const { return rows_.at(row).searchResult; }

    // The layout side of New and Open: every row goes, the layout is not
    // modified and names `path` (empty for a new layout). Asking whether to
    // save first is the document's part (LayoutDocument).
    void NewLayout(const std::filesystem::path& path = {});
    // After a successful save: not modified, named after the saved file.
    void MarkSaved(const std::filesystem::path& path);

    // The text "Copy TOC to Clipboard" puts on the clipboard.
    std::string CopyTableOfContents() const;
    // Lists the checked tracks that are not 44 100 Hz stereo and offers to
    // remove them; the burn goes on either way.
    SourceCheckResult CheckSourceFormats();

    std::vector<const LayoutTrack*> CheckedTracks() const;
    std::vector<LayoutTrack*> CheckedTracks();

    // Rows by a key that stays with the row while rows move, come and go
    // (the player follows the row it plays this way).
    std::uint64_t RowKey(std::size_t row) const { return rows_.at(row).key; }
    std::optional<std::size_t> RowOfKey(std::uint64_t key) const;
    // A row about to be played gets its exact length first, measured here;
    // false, with "File Error!" shown, when it cannot be measured.
    bool MeasureForPlaying(std::size_t row);

private:
    struct Row {
        std::unique_ptr<LayoutTrack> track;
        std::string numberText;
        bool selected = false;
        std::uint64_t key = 0;
        bool measuring = false;
        bool searchResult = false;
    };

    void MeasureIfEstimated(std::size_t row);
    void ShowFileError();
    void RemoveRow(std::size_t row);
    void RemoveAllRows();
    // The notices; nothing without an observer.
    void NoticeChanged(std::size_t first, std::size_t last);
    void NoticeSelection();
    void NoticeStatus();
    void ExchangeRows(std::size_t from, std::size_t to);
    std::int64_t CheckedRowCount() const;

    app::MessageBoxPresenter& presenter_;
    TrackMeasurer measurer_;
    std::vector<Row> rows_;
    bool modified_ = false;
    std::filesystem::path layoutPath_;
    LayoutTotals totals_;
    CommandState commands_;
    MeasurementStarter starter_;
    std::uint64_t nextRowKey_ = 1;
    LayoutObserver* observer_ = nullptr;
};

}  // namespace velomar::layout
