/*
 * Checks the background folder search and the single-folder listing against files built in a
 * temporary folder. Each test starts a worker with fake probes and a queue target standing in for
 * the main window, then drains what the worker posts. WM_ENTRY_READY carries a LayoutTrack to
 * take, and WM_SEARCH_FINISHED carries the count found in wParam and the run number in lParam. The
 * fake probes record tag reads and estimates, and can hold the worker at one file so that a test
 * can stop it mid-run.
 */
#include "layout/search/FolderSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FakeProbes.h"
#include "Receive.h"
#include "layout/search/FolderListing.h"
#include "support/TempFolder.h"
#include "platform/MessageIds.h"

namespace velomar::layout::test {
namespace {

// Any value other than SearchOutcome's default of 0 works here, so a finish report that dropped
// the run number fails the check.
constexpr std::intptr_t kRunNumber = 7;

// found stays empty when no finish report came within the hang guard, which tells a hung search
// apart from one that found nothing.
struct SearchOutcome {
    std::vector<std::string> files;  // relative to the searched folder
    std::optional<std::intptr_t> found;
    std::intptr_t runNumber = 0;
    std::vector<std::int64_t> lengths;
};

class FolderSearchTest : public ::testing::Test {
protected:
    void Make(const std::string& name, std::size_t bytes)
    {
        // Files are filled with one letter only, so their size alone decides whether they qualify;
        // tags come from the probes.
        velomar::test::WriteFile(root / name, std::string(bytes, 'x'));
    }

    std::string Relative(const std::filesystem::path& file) const
    {
        // generic_string gives forward slashes, so the expected paths are written with them.
        return file.lexically_relative(root.Path()).generic_string();
    }

    // Runs a search and takes its rows, as the main window would, until it
    // reports its end.
    SearchOutcome Search(const search::SearchQuery& query, const std::function<void(search::FolderRun&)>& whileRunning = {})
    {
        auto run = search::StartFolderSearch(search::SearchParameters{root.Path(), query}, kRunNumber, probes, mainWindow);
        // Runs after the search has started but before any message is taken, so a test can act on
        // the run while its rows wait in the queue.
        if (whileRunning) {
            whileRunning(*run);
        }
        SearchOutcome outcome;
        // Messages with other ids are skipped; the loop also ends when NextMessage times out.
        while (auto message = NextMessage(mainWindow)) {
            if (message->id == platform::WM_ENTRY_READY) {
                const auto track = message->record.Take<LayoutTrack>();
                outcome.files.push_back(Relative(track->path));
                outcome.lengths.push_back(track->cdBytes);
            } else if (message->id == platform::WM_SEARCH_FINISHED) {
                outcome.found = message->wParam;
                outcome.runNumber = message->lParam;
                break;
            }
        }
        return outcome;
    }

    velomar::test::TempFolder root;
    FakeProbes probes;
    platform::QueueTarget mainWindow;
};

// Only regular files ending in .mp3, in any case, and longer than 64000 bytes count: exactly
// 64000, a .txt after .mp3, a .wav and a named pipe are left out, while the folder dir.mp3 is
// entered rather than listed, at the place its name takes among its siblings.
TEST_F(FolderSearchTest, ListsRegularMpegFilesAbove64000BytesDepthFirstInNameOrder)
{
    Make("b.mp3", 64001);
    Make("A.mp3", 64001);
    Make("c.MP3", 70000);
    Make("exactly.mp3", 64000);
    Make("d.mp3.txt", 70000);
    Make("dir.mp3/f.mp3", 70000);
    Make("sub/e.mp3", 70000);
    Make("sub/g.wav", 70000);
    ASSERT_EQ(mkfifo((root / "pipe.mp3").c_str(), 0600), 0);

    const auto outcome = Search(search::SearchQuery{"", search::SearchField::Title});

    EXPECT_EQ(outcome.files,
              (std::vector<std::string>{"A.mp3", "b.mp3", "c.MP3", "dir.mp3/f.mp3", "sub/e.mp3"}));
    EXPECT_EQ(outcome.found, 5);
    EXPECT_EQ(outcome.runNumber, kRunNumber);
    EXPECT_EQ(outcome.lengths.front(), 64001) << "the estimate is given the file's length";
    EXPECT_TRUE(probes.TagReads().empty()) << "an empty text needs no tags";
}

TEST_F(FolderSearchTest, SymbolicLinksToFoldersAreSearchedOnceAndNeverIntoALoop)
{
    Make("a/song.mp3", 70000);
    // a/back points at the root, forming a loop; b/link reaches a a second way, yet song.mp3 must
    // appear once; broken.mp3 points nowhere.
    std::filesystem::create_directory_symlink(root.Path(), root / "a" / "back");
    std::filesystem::create_directory(root / "b");
    std::filesystem::create_directory_symlink(root / "a", root / "b" / "link");
    std::filesystem::create_symlink(root / "missing", root / "b" / "broken.mp3");

    const auto outcome = Search(search::SearchQuery{});

    EXPECT_EQ(outcome.files, std::vector<std::string>{"a/song.mp3"});
    EXPECT_EQ(outcome.found, 1);
}

TEST_F(FolderSearchTest, MatchesTheTextOnTheChosenTagOnlyForFilesThatQualify)
{
    Make("one.mp3", 70000);
    Make("two.mp3", 70000);
    Make("three.mp3", 70000);
    Make("small.mp3", 100);
    probes.SetTags(root / "one.mp3", add::TrackTags{"Love Me", "Band", "X"});
    probes.SetTags(root / "two.mp3", add::TrackTags{"Other", "Lovers", "X"});
    probes.SetTags(root / "three.mp3", add::TrackTags{"Third", "Band", "Love Album"});
    probes.SetTags(root / "small.mp3", add::TrackTags{"Love", "Love", "Love"});

    // Matching ignores case and finds the text anywhere in the tag: LOVE finds the title Love Me,
    // and love finds the artist Lovers.
    EXPECT_EQ(Search(search::SearchQuery{"LOVE", search::SearchField::Title}).files, std::vector<std::string>{"one.mp3"});
    EXPECT_EQ(Search(search::SearchQuery{"love", search::SearchField::Artist}).files, std::vector<std::string>{"two.mp3"});
    // All also matches the third tag, and results come back in name order.
    EXPECT_EQ(Search(search::SearchQuery{"love", search::SearchField::All}).files,
              (std::vector<std::string>{"one.mp3", "three.mp3", "two.mp3"}));
    EXPECT_EQ(Search(search::SearchQuery{"love", search::SearchField::None}).found, 0);
    for (const auto& read : probes.TagReads()) {
        EXPECT_NE(read.filename(), "small.mp3") << "a file too small is never opened for its tags";
    }
}

TEST_F(FolderSearchTest, StopsAtTheNextEntryOnceAskedAndStillReports)
{
    for (const auto* name : {"a.mp3", "b.mp3", "c.mp3", "d/e.mp3", "f.mp3"}) {
        Make(name, 70000);
    }
    // Held before it is sent, while the window is not yet taking rows.
    probes.HoldFile("a.mp3");

    // The probes stop the worker at a.mp3 before its row is posted; once that point is reached the
    // run is asked to stop and then released, so a.mp3 is still sent, b.mp3 onward are not, and
    // the finish report still arrives with a count of 1.
    const auto outcome = Search(search::SearchQuery{}, [&](search::FolderRun& run) {
        ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));
        run.RequestStop();
        probes.release.Set();
    });

    EXPECT_EQ(outcome.files, std::vector<std::string>{"a.mp3"});
    EXPECT_EQ(outcome.found, 1);
}

// Unlike the search, the listing stays in this folder, takes files of any size down to 0 and reads
// no tags, so the probes see only estimate calls; a.Mp3 comes before B.mp3, so the order is not by
// byte value.
TEST_F(FolderSearchTest, ListingTakesThisFoldersMpegFilesOfAnySizeInNameOrder)
{
    Make("B.mp3", 10);
    Make("a.Mp3", 0);
    Make("e.wav", 70000);
    Make("sub/d.mp3", 70000);
    Make("dir.mp3/x.mp3", 70000);
    ASSERT_EQ(mkfifo((root / "c.mp3").c_str(), 0600), 0);

    auto run = search::StartFolderListing(root.Path(), probes, mainWindow);
    const auto tracks = TakeTracks(mainWindow, 2);
    // Stopping and waiting first makes a Pending of 0 prove that nothing beyond the two tracks was
    // posted.
    run->StopAndWait({});

    EXPECT_EQ(Titles(tracks), (std::vector<std::string>{"a", "B"}));
    EXPECT_EQ(mainWindow.Pending(), 0u);
    EXPECT_EQ(probes.Calls(), (std::vector<std::string>{"estimate:a.Mp3", "estimate:B.mp3"}));
}

TEST_F(FolderSearchTest, AFolderThatCannotBeReadFindsNothing)
{
    // A folder that does not exist yields the finish report as the very first message, with 0
    // found.
    search::SearchParameters parameters{root / "missing", search::SearchQuery{}};
    auto run = search::StartFolderSearch(parameters, kRunNumber, probes, mainWindow);
    const auto report = NextMessage(mainWindow);

    ASSERT_TRUE(report);
    EXPECT_EQ(report->id, platform::WM_SEARCH_FINISHED);
    EXPECT_EQ(report->wParam, 0);
}

}  // namespace
}  // namespace velomar::layout::test
