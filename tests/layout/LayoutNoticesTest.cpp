// A view that knows the layout only through its notices must end up showing
// what the layout holds, after every kind of change; and a change tells of
// the rows it touched, not of the whole layout.
#include "LayoutTestSupport.h"
#include "layout/CdLayout.h"
#include "layout/LayoutObserver.h"
#include "layout/TrackTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velomar::layout {
namespace {

using test::MakeTrack;
using test::TrackSpec;

// One row as a view would show it: its key, the text of every column in order, and its check box.
// Defaulted equality lets a whole mirror be compared with the layout in one expectation.
struct ShownRow {
    std::uint64_t key = 0;
    std::vector<std::string> texts;
    bool checked = false;

    bool operator==(const ShownRow&) const = default;
};

// Reads the layout as it stands at the moment of the call, so calling it inside a notice captures
// the state that notice is about. The loop runs to kColumnCount so that no column's text escapes
// the comparison.
ShownRow ReadRow(const CdLayout& cdLayout, std::size_t row)
{
    ShownRow shown{cdLayout.RowKey(row), {}, cdLayout.IsChecked(row)};
    for (int column = 0; column < kColumnCount; ++column) {
        shown.texts.push_back(cdLayout.ColumnText(row, column));
    }
    return shown;
}

// Keeps its own copy of the rows, the selection and the status, changed
// only as the notices say.
class MirrorView final : public LayoutObserver {
public:
    // Holds the layout by reference and starts with no rows, so it must be attached before any
    // track goes in.
    explicit MirrorView(const CdLayout& cdLayout) : layout_(cdLayout) {}

    // Item views read the rows before and after a change of rows: the
    // layout must not have changed yet at the first notice, and must have
    // changed as told at the second.
    void RowsToInsert(std::size_t first, std::size_t count) override
    {
        // An insert point equal to the row count means appending. Here the layout must still have
        // its old count, because a view reads the old rows at this notice.
        ASSERT_LE(first, rows.size());
        EXPECT_EQ(layout_.RowCount(), rows.size()) << "told of rows it already added";
        pending_ = {first, count};
    }
    void RowsInserted() override
    {
        // Uses the range saved by RowsToInsert, so each notice that a change is coming must be
        // followed by its own done notice before the next change starts.
        const auto [first, count] = pending_;
        ASSERT_EQ(layout_.RowCount(), rows.size() + count);
        // Rows are read in ascending order, each going in at its final index. With first 2 and
        // count 2, row 2 goes in at 2 and row 3 then lands right behind it.
        for (std::size_t row = first; row < first + count; ++row) {
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(row), ReadRow(layout_, row));
        }
        rowsTold += count;
    }
    void RowsToRemove(std::size_t first, std::size_t count) override
    {
        // Before removal, the rows told of must still be in the layout and carry the keys the
        // mirror holds for them. A notice naming the wrong range therefore fails here rather than
        // later.
        ASSERT_LE(first + count, rows.size());
        EXPECT_EQ(layout_.RowCount(), rows.size()) << "told of rows it already removed";
        for (std::size_t row = first; row < first + count; ++row) {
            EXPECT_EQ(layout_.RowKey(row), rows[row].key) << "told of other rows than those going";
        }
        pending_ = {first, count};
    }
    void RowsRemoved() override
    {
        const auto [first, count] = pending_;
        // Removing count rows must leave the layout exactly that many rows short of the mirror's
        // old length.
        ASSERT_EQ(layout_.RowCount() + count, rows.size());
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(first),
                   rows.begin() + static_cast<std::ptrdiff_t>(first + count));
        rowsTold += count;
    }
    void RowsChanged(std::size_t first, std::size_t last) override
    {
        // The range is inclusive at both ends, so a single row is told as first equal to last and
        // counts once.
        ASSERT_LE(first, last);
        ASSERT_LT(last, rows.size());
        for (std::size_t row = first; row <= last; ++row) {
            rows[row] = ReadRow(layout_, row);
        }
        rowsTold += last - first + 1;
    }
    // Copies the whole selection; a selection notice adds nothing to rowsTold.
    void SelectionChanged() override { selected = layout_.SelectedRows(); }
    // The status covers the totals text, the window title and whether Move Up is possible, all
    // reread together on any status notice.
    void StatusChanged() override
    {
        totals = layout_.Totals().statusText;
        title = layout_.Commands().windowTitle;
        canMoveUp = layout_.Commands().canMoveUp;
    }

    std::vector<ShownRow> rows;
    std::vector<std::size_t> selected;
    std::string totals;
    std::string title;
    bool canMoveUp = false;
    // Sum of the rows told by insert, remove and change notices. Tests zero it to measure what one
    // action tells.
    std::size_t rowsTold = 0;

private:
    const CdLayout& layout_;
    // The range saved between a notice that a change is coming and its done notice.
    std::pair<std::size_t, std::size_t> pending_;
};

// Wires one layout to one mirror. Members are built in declaration order, so presenter_ exists
// before layout_ takes it, and layout_ exists before view_ binds to it.
class LayoutNoticesTest : public ::testing::Test {
protected:
    LayoutNoticesTest()
        : layout_(presenter_,
                  [](LayoutTrack& track) {
                      // The layout's measurer gives any track it measures seven seconds' worth of
                      // bytes and reports success.
                      track.cdBytes = 7 * disc::kCdBytesPerSecond;
                      return true;
                  }),
          view_(layout_)
    {
        layout_.SetObserver(&view_);
        // The mirror starts with empty status values, so they are read once by hand to begin from
        // what the layout already shows.
        view_.StatusChanged();
    }

    void Add(TrackSpec track) { layout_.InsertTrack(MakeTrack(track)); }

    // Rebuilds every row straight from the layout, then compares the rows, the selection and each
    // status value with what the notices alone built up.
    void ExpectViewShowsLayout()
    {
        std::vector<ShownRow> rows;
        for (std::size_t row = 0; row < layout_.RowCount(); ++row) {
            rows.push_back(ReadRow(layout_, row));
        }
        EXPECT_EQ(view_.rows, rows);
        EXPECT_EQ(view_.selected, layout_.SelectedRows());
        EXPECT_EQ(view_.totals, layout_.Totals().statusText);
        EXPECT_EQ(view_.title, layout_.Commands().windowTitle);
        EXPECT_EQ(view_.canMoveUp, layout_.Commands().canMoveUp);
    }

    test::ScriptedPresenter presenter_;
    CdLayout layout_;
    MirrorView view_;
};

// One action on the layout, named for the test it becomes. make also receives the presenter, for
// actions that ask a question.
struct Change {
    const char* name;
    std::function<void(CdLayout&, test::ScriptedPresenter&)> make;
};

class EveryChange : public LayoutNoticesTest, public ::testing::WithParamInterface<Change> {};

TEST_P(EveryChange, LeavesTheViewShowingTheLayout)
{
    // Five rows for the actions below: rows 1 and 3 are unchecked with estimated lengths, row 4 is
    // mono, and rows 0 and 2 are checked exact stereo tracks.
    Add({.title = "one", .seconds = 10, .path = "/m/one.mp3"});
    Add({.title = "found", .seconds = 20, .path = "/m/found.mp3", .checked = false, .lengthExact = false});
    Add({.title = "two", .seconds = 30, .path = "/m/two.mp3"});
    Add({.title = "also found", .seconds = 40, .path = "/m/also.mp3", .checked = false, .lengthExact = false});
    Add({.title = "mono", .seconds = 50, .path = "/m/mono.mp3", .stereo = false});
    ExpectViewShowsLayout();

    // The view was already checked after setup, so any mismatch now comes from the notices this
    // one action sent.
    GetParam().make(layout_, presenter_);
    ExpectViewShowsLayout();
}

// Every action below starts from the same five rows, and the row indexes in them refer to those
// rows. Each Change's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChange,
    ::testing::Values(
        Change{"Insert", [](CdLayout& cdLayout, auto&) { cdLayout.InsertTrack(MakeTrack({.title = "new", .seconds = 5})); }},
        Change{"InsertMany",
               [](CdLayout& cdLayout, auto&) {
                   std::vector<std::unique_ptr<LayoutTrack>> tracks;
                   tracks.push_back(MakeTrack({.title = "a", .seconds = 5}));
                   tracks.push_back(MakeTrack({.title = "b", .seconds = 5, .checked = false}));
                   cdLayout.InsertTracks(std::move(tracks));
               }},
        Change{"CheckAnEstimatedRow", [](CdLayout& cdLayout, auto&) { cdLayout.OnCheckChanged(1, true); }},
        Change{"UncheckTheFirstRow", [](CdLayout& cdLayout, auto&) { cdLayout.OnCheckChanged(0, false); }},
        Change{"CheckAll", [](CdLayout& cdLayout, auto&) { cdLayout.SetAllChecked(true); }},
        Change{"UncheckAll", [](CdLayout& cdLayout, auto&) { cdLayout.SetAllChecked(false); }},
        Change{"MoveUp", [](CdLayout& cdLayout, auto&) { cdLayout.SelectOnly(2); cdLayout.MoveUp(); }},
        Change{"MoveDown", [](CdLayout& cdLayout, auto&) { cdLayout.SelectOnly(0); cdLayout.MoveDown(); }},
        Change{"DragFirstToLast", [](CdLayout& cdLayout, auto&) { cdLayout.MoveRow(0, 4); cdLayout.Renumber(); }},
        Change{"DragLastToFirst", [](CdLayout& cdLayout, auto&) { cdLayout.MoveRow(4, 0); cdLayout.Renumber(); }},
        Change{"DeleteSelected", [](CdLayout& cdLayout, auto&) { cdLayout.SelectOnly(1); cdLayout.DeleteSelected(); }},
        Change{"DeleteTheLastRow", [](CdLayout& cdLayout, auto&) { cdLayout.SelectOnly(4); cdLayout.DeleteSelected(); }},
        Change{"DeleteAll", [](CdLayout& cdLayout, auto&) { cdLayout.DeleteAll(); }},
        Change{"NewLayout", [](CdLayout& cdLayout, auto&) { cdLayout.NewLayout(); }},
        Change{"ClearSearchResult", [](CdLayout& cdLayout, auto&) { cdLayout.RemoveUncheckedSearchRows(); }},
        Change{"SelectSeveral", [](CdLayout& cdLayout, auto&) { cdLayout.SelectRows({0, 3, 4}); }},
        Change{"SelectOne", [](CdLayout& cdLayout, auto&) { cdLayout.SetSelected(3, true); }},
        Change{"NewTags",
               [](CdLayout& cdLayout, auto&) { cdLayout.ApplyTagTexts("/m/two.mp3", "Two", "Artist", "Album"); }},
        Change{"MeasureForPlaying", [](CdLayout& cdLayout, auto&) { cdLayout.MeasureForPlaying(3); }},
        Change{"SaveUnderAName", [](CdLayout& cdLayout, auto&) { cdLayout.MarkSaved("/m/saved.m3u"); }},
        Change{"RemoveTheMonoTrackBeforeABurn",
               [](CdLayout& cdLayout, test::ScriptedPresenter& presenter) {
                   // The queued Yes answers the question the format check asks, so the mono track
                   // is removed rather than kept.
                   presenter.Answer(app::MessageAnswer::Yes);
                   cdLayout.CheckSourceFormats();
               }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What a measuring worker hands back changes the row it measured.
TEST_F(LayoutNoticesTest, AMeasurementAnsweredLaterChangesItsRow)
{
    std::vector<std::uint64_t> started;
    // Replaces the measurement start with one that only records row keys, so that answers can be
    // handed back by hand below.
    layout_.SetMeasurementStarter([&](std::uint64_t key, LayoutTrack) { started.push_back(key); });
    Add({.title = "estimated", .seconds = 20, .lengthExact = false});
    Add({.title = "unreadable", .seconds = 20, .lengthExact = false});
    // Each of the two estimated tracks started a measurement as it was added.
    ASSERT_EQ(started.size(), 2U);
    LayoutTrack measured = layout_.Track(0);
    measured.cdBytes = 99 * disc::kCdBytesPerSecond;
    // An answer finds its row by key. A missing answer stands for a track that could not be
    // measured.
    layout_.FinishMeasurement(started[0], measured);
    layout_.FinishMeasurement(started[1], std::nullopt);
    ExpectViewShowsLayout();
    // 99 seconds reads as 01:39. The leading spaces, rather than a tilde, show the row with an
    // exact length.
    EXPECT_EQ(view_.rows[0].texts[kLengthColumn], "  01:39");
    EXPECT_FALSE(view_.rows[1].checked) << "a row that cannot be measured is unchecked";
}

// Adding to a long layout tells of the new row alone: the rows already shown
// are neither read again nor repainted.
TEST_F(LayoutNoticesTest, AnAddedRowIsTheOnlyRowTold)
{
    // Even rows are checked and odd rows unchecked, so the 1000 rows end with an unchecked one.
    for (int row = 0; row < 1000; ++row) {
        Add({.title = "t" + std::to_string(row), .seconds = 3, .checked = row % 2 == 0});
    }
    // Zeroed after setup, so only what the next Add tells is counted.
    view_.rowsTold = 0;
    Add({.title = "checked", .seconds = 3});
    EXPECT_EQ(view_.rowsTold, 1U);
    Add({.title = "unchecked", .seconds = 3, .checked = false});
    // The unchecked row also tells of itself alone, bringing the count to two.
    EXPECT_EQ(view_.rowsTold, 2U);
    ExpectViewShowsLayout();
}

// Unchecking a row renumbers the checked rows after it, and only those.
TEST_F(LayoutNoticesTest, RenumberingTellsOfTheRowsWhoseNumberChanged)
{
    for (int row = 0; row < 10; ++row) {
        Add({.title = "t" + std::to_string(row), .seconds = 3});
    }
    view_.rowsTold = 0;
    // All ten rows are checked and numbered. Unchecking row 7 changes that row and the numbers of
    // rows 8 and 9, while rows 0 to 6 keep theirs.
    layout_.OnCheckChanged(7, false);
    EXPECT_EQ(view_.rowsTold, 1U + 2U) << "the row itself, then rows 8 and 9";
    ExpectViewShowsLayout();
}

}  // namespace
}  // namespace velomar::layout
