/*
 * Exercises the CD layout, the ordered list of track records from which rows, check marks,
 * numbering, totals and command state are derived. The fixture gives the layout a measurer that
 * counts its calls. It either fails after writing a decoy byte count, or reports 1000 audio
 * sectors as an MPEG track at 44100 Hz in stereo, so tests can see when an estimated length is
 * replaced. Only checked rows are numbered and counted in the totals. Checking a row whose length
 * is an estimate measures it, either at once through that measurer or, once a measurement starter
 * is set, later through FinishMeasurement with the key the starter was given. The later tests
 * cover moves, deletes, search-row cleanup, the table of contents text, the source format check
 * and batch insertion.
 */
#include "LayoutTestSupport.h"
#include "app/Texts.h"
#include "layout/CdLayout.h"
#include "layout/TrackTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::layout {
namespace {

using test::MakeTrack;
using test::TrackSpec;

class CdLayoutTest : public ::testing::Test {
protected:
    // The measurer stands in for reading a file's real length, and its counter lets tests check
    // when measuring happens.
    CdLayoutTest()
        : layout_(presenter_, [this](LayoutTrack& track) {
              ++measured_;
              if (!measureSucceeds_) {
                  track.cdBytes = 1;  // a failed measurement must not leak into the record
                  return false;
              }
              // 1000 sectors of CD audio last 13 1/3 s, which shows as 00:13.
              track.cdBytes = measuredBytes_;
              track.kind = TrackKind::Mpeg;
              track.sampleRate = 44100;
              track.stereo = true;
              return true;
          })
    {
    }

    // Inserts one record shaped by the given spec.
    void Add(const TrackSpec& wanted) { layout_.InsertTrack(MakeTrack(wanted)); }

    // Collects one column's text for every row, top to bottom.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (std::size_t row = 0; row < layout_.RowCount(); ++row) {
            texts.push_back(layout_.ColumnText(row, column));
        }
        return texts;
    }

    std::vector<std::string> Titles() const { return Column(kTitleColumn); }

    test::ScriptedPresenter presenter_;
    int measured_ = 0;
    bool measureSucceeds_ = true;
    // Exactly 1000 sectors, so a measured row's bytes can be compared without rounding.
    std::int64_t measuredBytes_ = 1000 * std::int64_t{disc::kAudioSectorBytes};
    // Declared last because members start in declaration order, so the presenter and the
    // measurer's fields exist before the layout is built around them.
    CdLayout layout_;
};

TEST_F(CdLayoutTest, StartsEmptyUnmodifiedAndNamedNewLayout)
{
    EXPECT_EQ(layout_.RowCount(), 0U);
    EXPECT_FALSE(layout_.Modified());
    // An empty layout reports zero tracks and zero length.
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:0  Total Length: 00:00");
    EXPECT_EQ(layout_.Commands().windowTitle, "Velomar - [New CD Layout]");
    EXPECT_FALSE(layout_.Commands().canBurn);
    EXPECT_FALSE(layout_.Commands().canSave);
}

TEST_F(CdLayoutTest, InsertedRowsShowTheirColumnsInDiscOrder)
{
    // With no title, the file name without its last extension becomes the title: "ten.seconds".
    auto wav = MakeTrack({.title = "", .seconds = 0, .path = "/music/ten.seconds.wav"});
    wav->cdBytes = 1940400;  // a 10-second WAV, rounded up to 11 seconds
    wav->album = "Album";
    layout_.InsertTrack(std::move(wav));
    Add({.title = "Found",
         .artist = "Band",
         .seconds = 200,
         .path = "/x/found.mp3",
         .checked = false,
         .lengthExact = false});
    Add({.title = "Second", .artist = "", .seconds = 4530, .path = "/x/two.mp3"});

    // Only checked rows get a number, counted among checked rows; the unchecked row shows a single
    // space.
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " ", " 2"}));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ten.seconds", "Found", "Second"}));
    EXPECT_EQ(Column(kArtistColumn), (std::vector<std::string>{"", "Band", ""}));
    EXPECT_EQ(Column(kAlbumColumn), (std::vector<std::string>{"Album", "", ""}));
    // Exact lengths are padded with two spaces, estimates are marked with "~", and minutes do not
    // roll into hours: 4530 s is 75:30.
    EXPECT_EQ(Column(kLengthColumn), (std::vector<std::string>{"  00:11", "~03:20", "  75:30"}));
    EXPECT_EQ(Column(kLocationColumn),
              (std::vector<std::string>{"/music/ten.seconds.wav", "/x/found.mp3", "/x/two.mp3"}));
    EXPECT_EQ(layout_.Totals().trackCount, 2);
    // The unchecked row is left out: 11 + 4530 = 4541 s, shown as 75:41.
    EXPECT_EQ(layout_.Totals().totalSeconds, 11 + 4530);
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:2  Total Length: 75:41");
    EXPECT_TRUE(layout_.Modified());
    EXPECT_EQ(measured_, 0) << "only checking an estimated row measures it";
}

TEST_F(CdLayoutTest, UncheckedInsertionLeavesTheLayoutUnmodified)
{
    // A row inserted unchecked changes neither the modified mark, the selection nor the totals.
    Add({.title = "Found", .seconds = 60, .checked = false, .lengthExact = false});
    EXPECT_FALSE(layout_.Modified());
    EXPECT_FALSE(layout_.FirstSelected().has_value());
    EXPECT_EQ(layout_.Totals().trackCount, 0);
}

TEST_F(CdLayoutTest, CheckingAnEstimatedRowMeasuresItWithoutRoundingToSeconds)
{
    Add({.title = "A", .seconds = 10});
    Add({.title = "Found", .seconds = 200, .checked = false, .lengthExact = false});
    ASSERT_EQ(layout_.ColumnText(1, kLengthColumn), "~03:20");

    // Checking the estimated row measures it once. The 1000 sectors replace the 200 s estimate,
    // the row is numbered and becomes the first selected, and the total is 10 + 13 = 23 s.
    layout_.OnCheckChanged(1, true);

    EXPECT_EQ(measured_, 1);
    EXPECT_EQ(layout_.Track(1).cdBytes, 1000 * std::int64_t{disc::kAudioSectorBytes});
    EXPECT_TRUE(layout_.Track(1).lengthExact);
    EXPECT_EQ(layout_.ColumnText(1, kLengthColumn), "  00:13");
    EXPECT_EQ(layout_.ColumnText(1, kNumberColumn), " 2");
    EXPECT_EQ(layout_.FirstSelected(), 1U);
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:2  Total Length: 00:23");

    layout_.OnCheckChanged(1, false);
    layout_.OnCheckChanged(1, true);
    // Unticking and ticking again does not measure a second time, since the length is now exact.
    EXPECT_EQ(measured_, 1) << "a measured length is not measured again";
}

TEST_F(CdLayoutTest, FailedMeasurementTellsTheUserAndKeepsTheEstimate)
{
    measureSucceeds_ = false;
    Add({.title = "Found", .seconds = 200, .checked = false, .lengthExact = false});

    // The measurer fails, so the user is told once, and the row keeps its 200 s estimate rather
    // than the 1 byte the measurer wrote.
    layout_.OnCheckChanged(0, true);

    ASSERT_EQ(presenter_.shown.size(), 1U);
    EXPECT_EQ(presenter_.shown[0].text, "File Error!");
    const auto& track = layout_.Track(0);
    // Unlike a failed deferred measurement, this one leaves the row checked.
    EXPECT_TRUE(track.checked);
    EXPECT_FALSE(track.lengthExact);
    EXPECT_EQ(track.cdBytes, 200 * disc::kCdBytesPerSecond);
    EXPECT_EQ(layout_.ColumnText(0, kLengthColumn), "~03:20");
    // The row is checked, so it is numbered and counted like every checked row.
    EXPECT_EQ(layout_.ColumnText(0, kNumberColumn), " 1");
    EXPECT_EQ(layout_.Totals().trackCount, 1);
}

TEST_F(CdLayoutTest, UncheckingTheOnlyCheckedRowClearsNumberAndTotals)
{
    Add({.title = "A", .seconds = 10});
    const auto title = layout_.Commands().windowTitle;

    // Unchecking the only checked row leaves the window title as it was.
    layout_.OnCheckChanged(0, false);

    EXPECT_EQ(layout_.ColumnText(0, kNumberColumn), " ");
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:0  Total Length: 00:00");
    EXPECT_EQ(layout_.Totals().totalSeconds, 0);
    EXPECT_EQ(layout_.Commands().windowTitle, title);
}

TEST_F(CdLayoutTest, RenumberCountsOnlyCheckedRowsAndMarksModified)
{
    // Renumbering marks even an empty layout as modified.
    layout_.Renumber();
    EXPECT_TRUE(layout_.Modified()) << "even an empty layout";

    for (const bool checked : {true, false, true, false, true}) {
        Add({.title = "T", .seconds = 1, .checked = checked});
    }
    // Rows 0, 2 and 4 were checked at insertion. Row 0 is now unticked, so rows 2 and 4 become 1
    // and 2.
    layout_.OnCheckChanged(0, false);
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" ", " ", " 1", " ", " 2"}));
}

TEST_F(CdLayoutTest, CommandStateFollowsSelectionRowsAndModified)
{
    for (const char* title : {"A", "B", "C"}) {
        Add({.title = title, .seconds = 1});
    }
    struct Case {
        std::size_t selected;
        bool up;
        bool down;
    };
    // Each case selects one row. Move up is off for the first row and move down for the last,
    // while the other commands stay on.
    for (const auto& c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        layout_.SelectOnly(c.selected);
        const auto& state = layout_.Commands();
        EXPECT_TRUE(state.canDelete && state.canPlay && state.canShowProperties) << c.selected;
        EXPECT_EQ(state.canMoveUp, c.up) << c.selected;
        EXPECT_EQ(state.canMoveDown, c.down) << c.selected;
        EXPECT_TRUE(state.canBurn);
        EXPECT_TRUE(state.canSave);
    }
    // Deselecting the only selected row disables the commands that act on a selection.
    layout_.SetSelected(2, false);
    EXPECT_FALSE(layout_.Commands().canDelete || layout_.Commands().canMoveUp ||
                 layout_.Commands().canMoveDown);

    // Saving clears canSave and names the window after the file without its last extension:
    // "My.Mix".
    layout_.MarkSaved("/lists/My.Mix.m3u");
    EXPECT_FALSE(layout_.Commands().canSave);
    EXPECT_EQ(layout_.Commands().windowTitle, "Velomar - [My.Mix]");
}

TEST_F(CdLayoutTest, MovesExchangeWholeRowsAndRenumber)
{
    Add({.title = "A", .seconds = 1});
    Add({.title = "B", .seconds = 1, .checked = false});
    Add({.title = "C", .seconds = 1});
    // The layout is saved first, so a modified mark after the moves comes from the moves.
    layout_.MarkSaved("/l.m3u");

    layout_.SelectOnly(2);
    // The selected row moves with its data and stays selected, and the numbers follow the new
    // order of checked rows.
    layout_.MoveUp();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " "}));
    EXPECT_EQ(layout_.FirstSelected(), 1U);
    EXPECT_TRUE(layout_.Modified());

    layout_.SelectOnly(0);
    layout_.MoveDown();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " "}));
    // Check marks travel with their rows.
    EXPECT_TRUE(layout_.IsChecked(0) && layout_.IsChecked(1) && !layout_.IsChecked(2));
}

TEST_F(CdLayoutTest, MovesPastTheEndsDoNothing)
{
    Add({.title = "A", .seconds = 1});
    Add({.title = "B", .seconds = 1});
    layout_.MarkSaved("/l.m3u");

    layout_.SelectOnly(0);
    layout_.MoveUp();
    layout_.SelectOnly(1);
    layout_.MoveDown();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    // Moving the first row up or the last row down changes nothing and leaves the layout
    // unmodified.
    EXPECT_FALSE(layout_.Modified());
}

TEST_F(CdLayoutTest, DeleteRemovesOnlyTheFirstSelectedRow)
{
    for (const char* title : {"A", "B", "C", "D"}) {
        Add({.title = title, .seconds = 10});
    }
    layout_.MarkSaved("/l.m3u");
    layout_.SelectOnly(1);
    layout_.SetSelected(3, true);

    // Only B, the first selected row, goes, and the selection moves to the row that takes its
    // index.
    layout_.DeleteSelected();

    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3"}));
    EXPECT_EQ(layout_.FirstSelected(), 1U) << "the row now at the same index";
    EXPECT_TRUE(layout_.Modified());
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:3  Total Length: 00:30");

    layout_.SelectOnly(2);
    layout_.DeleteSelected();
    // Deleting the last row selects the new last row.
    EXPECT_EQ(layout_.FirstSelected(), 1U) << "the new last row";
    layout_.DeleteSelected();
    layout_.DeleteSelected();
    // Deleting from a one-row layout empties it and clears the selection, leaving nothing to burn.
    EXPECT_EQ(layout_.RowCount(), 0U);
    EXPECT_FALSE(layout_.FirstSelected().has_value());
    EXPECT_FALSE(layout_.Commands().canBurn);
}

TEST_F(CdLayoutTest, DeleteAllAndNewLayoutEmptyTheLayout)
{
    Add({.title = "A", .seconds = 10});
    Add({.title = "B", .seconds = 10, .checked = false});
    layout_.MarkSaved("/l.m3u");

    // Removing every row keeps the saved path but marks the layout modified. NewLayout below also
    // forgets the path and the mark.
    layout_.DeleteAll();
    EXPECT_EQ(layout_.RowCount(), 0U);
    EXPECT_TRUE(layout_.Modified());
    EXPECT_EQ(layout_.Totals().trackCount, 0);
    EXPECT_EQ(layout_.LayoutPath(), "/l.m3u");

    Add({.title = "C", .seconds = 10});
    layout_.NewLayout();
    EXPECT_EQ(layout_.RowCount(), 0U);
    EXPECT_FALSE(layout_.Modified());
    EXPECT_TRUE(layout_.LayoutPath().empty());
    EXPECT_EQ(layout_.Commands().windowTitle, "Velomar - [New CD Layout]");
}

TEST_F(CdLayoutTest, ClearingASearchResultRemovesOnlyTheSearchsUncheckedRows)
{
    Add({.title = "Kept", .seconds = 60, .path = "/x/kept.mp3"});
    Add({.title = "Found", .seconds = 60, .path = "/x/found.mp3", .checked = false, .lengthExact = false});
    Add({.title = "Also kept", .seconds = 60, .path = "/x/also.mp3"});
    Add({.title = "Found too", .seconds = 60, .path = "/x/too.mp3", .checked = false, .lengthExact = false});
    Add({.title = "Added unchecked", .seconds = 60, .path = "/x/mine.wav"});
    // The last row was inserted checked and unticked afterwards, so it does not go with the search
    // rows.
    layout_.OnCheckChanged(4, false);
    const auto totals = layout_.Totals().statusText;

    // Only Found and Found too, the rows inserted unchecked with estimated lengths, go. The totals
    // stay the same, since those rows were never counted.
    layout_.RemoveUncheckedSearchRows();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Kept", "Also kept", "Added unchecked"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " "}));
    EXPECT_EQ(layout_.Totals().statusText, totals);
}

TEST_F(CdLayoutTest, ADraggedRowMovesToTheIndexUnderThePointer)
{
    for (const auto* title : {"A", "B", "C", "D", "E"}) {
        Add({.title = title, .seconds = 60});
    }
    // A row taken from index 0 and put at index 3 lands after D, and the selection follows it.
    layout_.MoveRow(0, 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "D", "A", "E"}));
    EXPECT_EQ(layout_.FirstSelected(), 3u);
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3", " 4", " 5"}));
    // Moving a row up works the same way: E goes from index 4 to index 1.
    layout_.MoveRow(4, 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "E", "C", "D", "A"}));
    EXPECT_TRUE(layout_.Modified());
    // A target past the end leaves the order unchanged.
    layout_.MoveRow(2, 9);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "E", "C", "D", "A"}));
}

// Sets a measurement starter, so checking an estimated row hands a key and a copy of the record to
// the starter instead of the measurer. The test keeps both and answers later.
class DeferredMeasurementTest : public CdLayoutTest {
protected:
    DeferredMeasurementTest()
    {
        layout_.SetMeasurementStarter(
            [this](std::uint64_t key, LayoutTrack copy) { started_.emplace_back(key, std::move(copy)); });
    }
    std::vector<std::pair<std::uint64_t, LayoutTrack>> started_;
};

TEST_F(DeferredMeasurementTest, ACheckedEstimateCountsWithItsEstimateUntilTheAnswerComes)
{
    Add({.title = "Found", .seconds = 100, .checked = false, .lengthExact = false});
    layout_.OnCheckChanged(0, true);
    ASSERT_EQ(started_.size(), 1u);
    // The measurer is not called once a starter is set.
    EXPECT_EQ(measured_, 0);
    EXPECT_EQ(layout_.PendingMeasurements(), 1u);
    EXPECT_EQ(Column(kLengthColumn), std::vector<std::string>{"~01:40"});
    layout_.OnCheckChanged(0, false);
    layout_.OnCheckChanged(0, true);
    // Unticking does not cancel the pending measurement, and ticking again starts no second one.
    EXPECT_EQ(started_.size(), 1u) << "one measurement per row at a time";

    auto measured = started_[0].second;
    // 75 seconds' worth of CD bytes, so the row shows 01:15 and the total is 75 s.
    measured.cdBytes = 75 * disc::kCdBytesPerSecond;
    measured.kind = TrackKind::Mpeg;
    layout_.FinishMeasurement(started_[0].first, measured);
    EXPECT_EQ(layout_.PendingMeasurements(), 0u);
    EXPECT_EQ(Column(kLengthColumn), std::vector<std::string>{"  01:15"});
    EXPECT_EQ(layout_.Totals().totalSeconds, 75);
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(DeferredMeasurementTest, AFailedMeasurementUnchecksTheRowAndSaysFileError)
{
    Add({.title = "Broken", .seconds = 100, .checked = false, .lengthExact = false});
    Add({.title = "Fine", .seconds = 10});
    layout_.OnCheckChanged(0, true);
    ASSERT_EQ(started_.size(), 1u);
    // nullopt is a failed measurement: the row is unticked, loses its number and its share of the
    // totals, and the user is told once.
    layout_.FinishMeasurement(started_[0].first, std::nullopt);
    EXPECT_FALSE(layout_.IsChecked(0));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" ", " 1"}));
    EXPECT_EQ(layout_.Totals().totalSeconds, 10);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].text, "File Error!");
}

TEST_F(DeferredMeasurementTest, TheAnswerForADeletedRowIsIgnored)
{
    Add({.title = "Gone", .seconds = 100, .checked = false, .lengthExact = false});
    Add({.title = "Stays", .seconds = 100, .checked = false, .lengthExact = false});
    layout_.OnCheckChanged(0, true);
    layout_.SelectOnly(0);
    layout_.DeleteSelected();
    // The key belongs to the deleted row, so the failure changes nothing and shows no message.
    layout_.FinishMeasurement(started_.at(0).first, std::nullopt);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Stays"});
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(CdLayoutTest, SetAllCheckedRunsTheCheckReactionOnEveryRow)
{
    Add({.title = "A", .seconds = 10});
    Add({.title = "B", .seconds = 100, .checked = false, .lengthExact = false});
    Add({.title = "C", .seconds = 100, .checked = false, .lengthExact = false});

    // Ticking all runs the same reaction as single ticks: the two estimated rows are measured,
    // each to 13 s.
    layout_.SetAllChecked(true);
    EXPECT_EQ(measured_, 2);
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " 3"}));
    EXPECT_EQ(Column(kLengthColumn), (std::vector<std::string>{"  00:10", "  00:13", "  00:13"}));
    EXPECT_EQ(layout_.Totals().trackCount, 3);

    // Unticking all clears every number and the totals, and CheckedTracks comes back empty.
    layout_.SetAllChecked(false);
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" ", " ", " "}));
    EXPECT_EQ(layout_.Totals().statusText, "Total Tracks:0  Total Length: 00:00");
    EXPECT_TRUE(layout_.CheckedTracks().empty());
}

TEST_F(CdLayoutTest, TableOfContentsListsCheckedTracksInDiscOrder)
{
    Add({.title = "Intro", .artist = "Band", .seconds = 65});
    Add({.title = "Skipped", .artist = "Band", .seconds = 5, .checked = false});
    Add({.title = "Nameless", .artist = "", .seconds = 3 * 60 + 7});
    Add({.title = "Long", .artist = "Band", .seconds = 75 * 60});

    // Only checked rows appear, numbered among themselves. A row with no artist is listed as
    // Unknown Artist, 75 minutes stay 75:00, and a blank line ends the text.
    EXPECT_EQ(layout_.CopyTableOfContents(),
              "1\tBand - Intro\t01:05\n"
              "02  Unknown Artist - Nameless  [03:07]"
              "3\tBand - Long\t75:00\n"
              "\n");
}

TEST_F(CdLayoutTest, TableOfContentsOfAnEmptyLayoutIsALineFeed)
{
    // With no checked rows, only the closing line feed remains.
    EXPECT_EQ(layout_.CopyTableOfContents(), "\n");
}

TEST_F(CdLayoutTest, SourceCheckListsTracksThatAreNotCdAudioFormat)
{
    Add({.title = "ok", .seconds = 1});
    Add({.title = "48k", .seconds = 1, .sampleRate = 48000});
    Add({.title = "mono", .seconds = 1, .stereo = false});
    Add({.title = "unchecked", .seconds = 1, .checked = false, .sampleRate = 22050});
    Add({.title = "ok2", .seconds = 1});
    // Answering No keeps the rows.
    presenter_.Answer(app::MessageAnswer::No);

    // The checked 48000 Hz and mono rows, indices 1 and 2, are listed one-based as "#2 #3 "; the
    // unchecked 22050 Hz row is skipped.
    const auto kept = layout_.CheckSourceFormats();

    EXPECT_EQ(kept.rows, (std::vector<std::size_t>{1, 2}));
    EXPECT_FALSE(kept.removed);
    EXPECT_EQ(layout_.RowCount(), 5U);
    ASSERT_EQ(presenter_.shown.size(), 1U);
    EXPECT_EQ(presenter_.shown[0].text, app::LangFormat(app::kTextSourceFormats, {"#2 #3 "}));
    EXPECT_NE(presenter_.shown[0].text.find("\n\nTrack #2 #3 \n\n"), std::string::npos);
    EXPECT_EQ(presenter_.shown[0].caption, "Check Source File Properties");
    EXPECT_EQ(presenter_.shown[0].style.buttons, app::MessageButtons::YesNo);
    EXPECT_EQ(presenter_.shown[0].style.icon, app::MessageIcon::Question);

    presenter_.Answer(app::MessageAnswer::Yes);
    // Answering Yes removes the listed rows and renumbers the rest.
    const auto removed = layout_.CheckSourceFormats();
    EXPECT_TRUE(removed.removed);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ok", "unchecked", "ok2"}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " ", " 2"}));
    EXPECT_EQ(layout_.Totals().trackCount, 2);
}

TEST_F(CdLayoutTest, SourceCheckAsksNothingWhenAllTracksAreCdAudio)
{
    Add({.title = "ok", .seconds = 1});
    // When no row has an odd format, no question is asked.
    EXPECT_TRUE(layout_.CheckSourceFormats().rows.empty());
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(CdLayoutTest, TotalsOfManyHoursDoNotWrap)
{
    // Three tracks of 2^31 bytes each: more than 32 bits can count.
    for (int i = 0; i < 3; ++i) {
        auto track = MakeTrack({.title = "long", .seconds = 0});
        track->cdBytes = std::int64_t{1} << 31;
        layout_.InsertTrack(std::move(track));
    }
    // Seconds are taken per track and then added, so each 2^31-byte track adds its own whole
    // seconds, and the sum passes 2^32 bytes without wrapping.
    const std::int64_t seconds = 3 * ((std::int64_t{1} << 31) / disc::kCdBytesPerSecond);
    EXPECT_EQ(layout_.Totals().totalSeconds, seconds);
    EXPECT_EQ(layout_.Totals().statusText,
              app::LangFormat(app::kTextLayoutTotals, {std::int64_t{3}, seconds / 60, seconds % 60}));
}

TEST_F(CdLayoutTest, CheckedTracksAreTheCheckedRecordsInRowOrder)
{
    Add({.title = "A", .seconds = 1});
    Add({.title = "B", .seconds = 1, .checked = false});
    Add({.title = "C", .seconds = 1});
    std::vector<std::string> titles;
    for (auto* track : layout_.CheckedTracks()) {
        titles.push_back(track->title);
        // CheckedTracks gives the layout's own records, so a write through the pointer shows up in
        // Track(2).
        track->peakKnown = true;  // the burn job writes its scan results back
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(layout_.Track(2).peakKnown);
}

TEST_F(CdLayoutTest, ANullTrackIsNotInsertedAndRowsBeyondTheEndAreIgnored)
{
    // A null record is skipped and a row index past the end is ignored, leaving the layout
    // unmodified.
    layout_.InsertTrack(nullptr);
    EXPECT_EQ(layout_.RowCount(), 0U);
    layout_.OnCheckChanged(0, true);
    layout_.SetSelected(3, true);
    EXPECT_FALSE(layout_.Modified());
}

TEST_F(CdLayoutTest, TextsLongerThanTheFieldAreCutAtACharacterBoundary)
{
    std::string longText = "ab";
    for (int i = 0; i < 200; ++i) {
        longText += "\xE2\x82\xAC";  // three bytes each
    }
    auto track = MakeTrack({.title = longText, .artist = longText, .seconds = 1});
    track->album = longText;
    layout_.InsertTrack(std::move(track));

    const auto cut = longText.substr(0, 257);  // "ab" and 85 whole characters of three bytes
    // Title, artist and album are each cut to the same 257 bytes, so no three-byte character is
    // split.
    for (const int column : {kTitleColumn, kArtistColumn, kAlbumColumn}) {
        EXPECT_EQ(layout_.ColumnText(0, column), cut) << column;
    }
}

// A playlist's tracks inserted in one batch leave the layout as inserting
// them one after another does: numbers, selection, totals, commands,
// measurements and the modified mark.
TEST_F(CdLayoutTest, InsertingManyAtOnceEqualsInsertingThemInTurn)
{
    const std::vector<TrackSpec> shapes = {
        {.title = "One", .seconds = 61},
        {.title = "Listed", .seconds = 30, .checked = false, .lengthExact = false},
        {.title = "Estimated", .seconds = 90, .lengthExact = false},
        {.title = "Unchecked", .seconds = 20, .checked = false},
        {.title = "Last", .seconds = 125},
    };
    test::ScriptedPresenter batchPresenter;
    int batchMeasured = 0;
    // A second layout, with its own presenter and a measurer that counts calls, receives the same
    // tracks in one InsertTracks call.
    CdLayout batch(batchPresenter, [&batchMeasured, this](LayoutTrack& track) {
        ++batchMeasured;
        track.cdBytes = measuredBytes_;
        return true;
    });
    Add({.title = "Before", .seconds = 10});
    batch.InsertTrack(MakeTrack({.title = "Before", .seconds = 10}));
    // Both layouts are saved first, so the modified marks compare only what the insertions did.
    batch.MarkSaved("/x/saved.m3u");
    layout_.MarkSaved("/x/saved.m3u");

    std::vector<std::unique_ptr<LayoutTrack>> tracks;
    for (const TrackSpec& shape : shapes) {
        Add(shape);
        tracks.push_back(MakeTrack(shape));
    }
    // The null entry must be skipped.
    tracks.push_back(nullptr);  // a probe that delivered nothing
    batch.InsertTracks(std::move(tracks));

    ASSERT_EQ(batch.RowCount(), layout_.RowCount());
    for (std::size_t row = 0; row < batch.RowCount(); ++row) {
        for (const int column : {kNumberColumn, kTitleColumn}) {
            EXPECT_EQ(batch.ColumnText(row, column), layout_.ColumnText(row, column)) << row;
        }
        EXPECT_EQ(batch.IsSelected(row), layout_.IsSelected(row)) << row;
        EXPECT_EQ(batch.IsSearchRow(row), layout_.IsSearchRow(row)) << row;
    }
    // The checked rows Before, One, Estimated and Last are numbered 1 to 4, while Listed and
    // Unchecked get no number.
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" 1", " 2", " ", " 3", " ", " 4"}));
    EXPECT_EQ(batch.Totals().statusText, layout_.Totals().statusText);
    EXPECT_EQ(batch.Commands().canSave, layout_.Commands().canSave);
    EXPECT_EQ(batch.Modified(), layout_.Modified());
    // In both layouts only the checked estimated row is measured, and only once.
    EXPECT_EQ(batchMeasured, measured_) << "the estimated checked track is measured once";
}

}  // namespace
}  // namespace velomar::layout
