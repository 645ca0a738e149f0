/*
 * Drives the folder search panel from the test thread, with a window object that keeps rows and
 * search-finished reports and with FakeProbes answering for files. The panel and an add queue post
 * into the same window queue. Tests pump that queue themselves through RunUntilReport,
 * DispatchPending or NextMessage and hand reports back through OnSearchFinished, doing the main
 * window's part. Each report carries a found count and a run number, and the tests check that the
 * report of a stopped or late run does not end a newer one. Holding a file in FakeProbes pins a
 * worker at a known point, so pending adds or a listing waiting on the window can be checked.
 */
#include "layout/search/FolderSearchPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeProbes.h"
#include "Receive.h"
#include "app/Texts.h"
#include "layout/add/AddQueue.h"
#include "platform/MessageIds.h"
#include "support/RecordingPresenter.h"
#include "support/TempFolder.h"

namespace velomar::layout::test {
namespace {

using velomar::test::RecordingPresenter;

// The two numbers of a search-finished message, found from wParam and the run number from lParam,
// kept until the test hands them to the panel.
struct SearchReport {
    std::intptr_t found = 0;
    std::intptr_t runNumber = 0;
};

// The main window's side: rows, and the message handlers the panel relies on.
class FakeMainWindow final : public search::SearchPanelWindow {
public:
    void RemoveUncheckedRows() override
    {
        // Removes every unchecked row wherever it sits, keeping the order of the rest.
        std::erase_if(rows, [](const auto& row) { return !row->checked; });
    }

    void DispatchPending() override
    {
        // Handles only what is already queued; TryNext does not wait.
        while (auto received = target.TryNext()) {
            Handle(std::move(received->message));
        }
    }

    void Handle(platform::Message message)
    {
        // The track is taken out of the payload, so the row owns it; messages with other ids are
        // dropped.
        if (message.id == platform::WM_ENTRY_READY) {
            rows.push_back(message.record.Take<LayoutTrack>());
        } else if (message.id == platform::WM_SEARCH_FINISHED) {
            reports.push_back(SearchReport{message.wParam, message.lParam});
        }
    }

    // Handles messages until a search reports its end; that report.
    std::optional<SearchReport> RunUntilReport()
    {
        const auto before = reports.size();
        // Track messages that arrive on the way are handled too, so their rows land in rows; an
        // empty NextMessage ends the wait with nullopt.
        while (reports.size() == before) {
            auto message = NextMessage(target);
            if (!message) {
                return std::nullopt;
            }
            Handle(std::move(*message));
        }
        return reports.back();
    }

    std::vector<std::string> RowTitles() const { return Titles(rows); }

    // The queue that both the panel and the add queue post to.
    platform::QueueTarget target;
    std::vector<std::unique_ptr<LayoutTrack>> rows;
    std::vector<SearchReport> reports;
};

class FolderSearchPanelTest : public ::testing::Test {
protected:
    void Make(const std::filesystem::path& file, std::size_t bytes = 70000)
    {
        // Files hold only 'x' bytes; FakeProbes never reads them, and EstimateSource reports their
        // byte count as cdBytes.
        velomar::test::WriteFile(file, std::string(bytes, 'x'));
    }

    void AddRow(const std::string& title, bool checked)
    {
        auto track = std::make_unique<LayoutTrack>();
        track->title = title;
        track->checked = checked;
        window.rows.push_back(std::move(track));
    }

    // Tests call this themselves after taking a report off the queue.
    void Deliver(const SearchReport& report) { panel.OnSearchFinished(report.found, report.runNumber); }

    velomar::test::TempFolder folder;
    FakeProbes probes;
    FakeMainWindow window;
    platform::QueueTarget log;
    RecordingPresenter presenter;
    // Declared after window and probes, so both exist when the queue and the panel take references
    // to them, and both outlive the queue and the panel.
    add::AddQueue addQueue{window.target, &log, probes};
    search::FolderSearchPanel panel{window.target, probes, window, presenter};
};

TEST_F(FolderSearchPanelTest, SearchWithoutAFolderAsksForOneAndStartsNothing)
{
    // An empty path makes the panel show an information message and start nothing.
    EXPECT_FALSE(panel.SearchNow({}, search::SearchQuery{}));

    EXPECT_EQ(presenter.shown, std::vector<std::string>{app::LangString(app::kTextNoFolderToSearch)});
    EXPECT_EQ(presenter.icons, std::vector<app::MessageIcon>{app::MessageIcon::Information});
    EXPECT_FALSE(panel.Searching());
}

TEST_F(FolderSearchPanelTest, SearchReplacesTheUncheckedRowsAndReportsWhatItFound)
{
    // The checked row must stay, and the unchecked earlier result must give way to the one file
    // found.
    AddRow("chosen", true);
    AddRow("earlier result", false);
    Make(folder / "new.mp3");

    ASSERT_TRUE(panel.SearchNow(folder.Path(), search::SearchQuery{}));
    EXPECT_TRUE(panel.Searching());
    const auto report = window.RunUntilReport();
    ASSERT_TRUE(report);
    Deliver(*report);

    EXPECT_EQ(window.RowTitles(), (std::vector<std::string>{"chosen", "new"}));
    EXPECT_EQ(report->found, 1);
    EXPECT_FALSE(panel.Searching());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(FolderSearchPanelTest, SearchKeepsTheFilesStillQueuedForAdding)
{
    // first.wav is held inside its probe, so second.wav is still pending when the search starts.
    probes.HoldFile("first.wav");
    addQueue.Append({add::AddRequest{folder / "first.wav", {}, {}, true},
                     add::AddRequest{folder / "second.wav", {}, {}, true}});
    ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));

    ASSERT_TRUE(panel.SearchNow(folder.Path(), search::SearchQuery{}));
    // Starting a search did not drop the pending add.
    EXPECT_EQ(addQueue.Pending(), 1u);
    probes.release.Set();

    ASSERT_TRUE(window.RunUntilReport());
    // Counts probe calls for second.wav; the loop handles window messages until that call shows up
    // or NextMessage comes back empty.
    const auto secondProbed = [this] {
        return std::ranges::count(probes.Calls(), std::string("wav:second.wav"));
    };
    while (secondProbed() == 0) {
        auto message = NextMessage(window.target);
        if (!message) {
            break;
        }
        window.Handle(std::move(*message));
    }
    EXPECT_EQ(secondProbed(), 1);
}

TEST_F(FolderSearchPanelTest, ClearSearchResultLeavesTheAddQueueAlone)
{
    probes.HoldFile("first.wav");
    addQueue.Append({add::AddRequest{folder / "first.wav", {}, {}, true},
                     add::AddRequest{folder / "second.wav", {}, {}, true}});
    ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));

    panel.ClearSearchResult();
    EXPECT_EQ(addQueue.Pending(), 1u);
    // Releasing before the end lets the held worker go on instead of waiting out the hold limit.
    probes.release.Set();
}

TEST_F(FolderSearchPanelTest, AStoppedSearchThatFoundNothingStillSaysSo)
{
    Make(folder / "song.mp3");
    // A text that matches nothing, followed by an immediate stop.
    ASSERT_TRUE(
        panel.SearchNow(folder.Path(), search::SearchQuery{"no such text", search::SearchField::All}));
    panel.StopSearch();
    // Searching is false right after the stop, before any report has been handled.
    EXPECT_FALSE(panel.Searching());

    const auto report = window.RunUntilReport();
    ASSERT_TRUE(report);
    Deliver(*report);

    // Even a stopped run's report with found 0 makes the panel say nothing was found.
    EXPECT_EQ(presenter.shown, std::vector<std::string>{app::LangString(app::kTextNothingFound)});
}

TEST_F(FolderSearchPanelTest, ALateReportOfAStoppedSearchNeitherStopsNorEndsTheNewOne)
{
    // The first search runs in an empty folder and is stopped; the second runs in a folder of
    // three files.
    const auto empty = folder / "empty";
    std::filesystem::create_directory(empty);
    const auto album = folder / "album";
    for (const auto* name : {"1.mp3", "2.mp3", "3.mp3"}) {
        Make(album / name);
    }
    ASSERT_TRUE(panel.SearchNow(empty, search::SearchQuery{}));
    panel.StopSearch();
    // The new search holds at its first file while the old report comes in.
    probes.HoldFile("1.mp3");
    ASSERT_TRUE(panel.SearchNow(album, search::SearchQuery{}));
    // The new run is now inside the probe of 1.mp3.
    ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));
    // The old run has ended; its report may still wait in the queue.
    window.DispatchPending();
    // Only the old run's report can be queued, because the new run is held.
    ASSERT_EQ(window.reports.size(), 1u);
    const auto oldReport = window.reports.front();

    // The stale report's run number differs from the current run's, so the panel keeps searching
    // and shows nothing.
    Deliver(oldReport);
    EXPECT_TRUE(panel.Searching());
    EXPECT_TRUE(presenter.shown.empty());
    probes.release.Set();
    const auto newReport = window.RunUntilReport();
    ASSERT_TRUE(newReport);
    Deliver(*newReport);

    EXPECT_EQ(oldReport.found, 0);
    EXPECT_NE(newReport->runNumber, oldReport.runNumber);
    EXPECT_EQ(newReport->found, 3);
    // All three files were found and became rows.
    EXPECT_EQ(window.RowTitles(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(panel.Searching());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(FolderSearchPanelTest, ListingAnotherFolderEndsTheListingWaitingOnTheWindowAndDropsItsRows)
{
    Make(folder / "one" / "a.mp3", 10);
    Make(folder / "one" / "b.mp3", 10);
    Make(folder / "two" / "c.mp3", 10);
    AddRow("chosen", true);
    probes.HoldFile("a.mp3");
    // release is set first, so the hold at a.mp3 only marks reached, and the listing then waits in
    // the send.
    probes.release.Set();

    // true is the setting that asks for a listing.
    panel.ListFolder(folder / "one", true);
    // The listing now waits for the window to take "a" while the window
    // thread starts another listing: that must deliver it, not wait for ever.
    ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));
    panel.ListFolder(folder / "two", true);
    const auto next = TakeTracks(window.target, 1);

    // Nothing from folder one is in rows; only the checked row remains.
    EXPECT_EQ(window.RowTitles(), std::vector<std::string>{"chosen"});
    // c is taken straight off the queue, so it is not in rows either.
    EXPECT_EQ(Titles(next), std::vector<std::string>{"c"});
    // The first listing ended before it estimated b.mp3.
    EXPECT_EQ(std::ranges::count(probes.Calls(), std::string("estimate:b.mp3")), 0);
}

TEST_F(FolderSearchPanelTest, ListingIsOnlyDoneWhenTheSettingAsksForIt)
{
    Make(folder / "a.mp3", 10);
    AddRow("earlier result", false);

    // With false, no listing starts and the existing rows stay, unchecked ones included.
    panel.ListFolder(folder.Path(), false);
    // Stopping when no listing was started.
    panel.StopListing();

    EXPECT_EQ(window.RowTitles(), std::vector<std::string>{"earlier result"});
    EXPECT_TRUE(probes.Calls().empty());
}

TEST_F(FolderSearchPanelTest, ClearSearchResultKeepsOnlyCheckedRows)
{
    AddRow("result", false);
    AddRow("chosen", true);
    AddRow("another result", false);

    // Unchecked rows go wherever they sit, before or after the checked one.
    panel.ClearSearchResult();

    EXPECT_EQ(window.RowTitles(), std::vector<std::string>{"chosen"});
}

}  // namespace
}  // namespace velomar::layout::test
