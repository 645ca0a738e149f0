// The search panel against real folders: a search, a folder listing, Clear
// Search Result, a search while files are still queued, and checked search
// rows measured beside the window.
#include <QApplication>

#include <algorithm>

#include "UiFixture.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/TrackTexts.h"
#include "platform/Event.h"
#include "ui/CommandTable.h"

namespace velomar::ui::test {
namespace {

using layout::kLengthColumn;
using layout::kNumberColumn;
using layout::kTitleColumn;

// The real probes, holding one file until the test lets it go.
class HoldingProbes final : public layout::add::SourceProbes {
public:
    // Only the wav probe can hold. When the file name equals held, it signals reached and blocks
    // on release, then passes the request to the real probes; every other call goes straight
    // through.
    bool ProbeWav(const layout::add::AddRequest& request, platform::MessageTarget& window, int& delivered,
                  std::string& error) override
    {
        // Only the file name is compared, so a file with that name in any folder would be held.
        if (request.path.filename() == held) {
            reached.Set();
            release.Wait();
        }
        return real.ProbeWav(request, window, delivered, error);
    }
    bool ProbeMpeg(const layout::add::AddRequest& request, platform::MessageTarget& window, int& delivered,
                   std::string& error) override
    {
        return real.ProbeMpeg(request, window, delivered, error);
    }
    bool ProbeCoded(const layout::add::AddRequest& request, platform::MessageTarget& window, int& delivered,
                    std::string& error) override
    {
        return real.ProbeCoded(request, window, delivered, error);
    }
    void EstimateSource(const std::filesystem::path& file, std::uintmax_t length,
                      platform::MessageTarget& window) override
    {
        real.EstimateSource(file, length, window);
    }
    layout::add::TrackTags ReadTags(const std::filesystem::path& file) override { return real.ReadTags(file); }

    layout::add::AudioSourceProbes real{409600};
    std::string held;
    // reached is set on the probing thread and waited on by the test; release goes the other way.
    platform::Event reached;
    platform::Event release;
};

class SearchTest : public MainWindowTest {
protected:
    // Two matching files sit in the subfolders x and y and small.mp3 sits at the top.
    // queen-broken.mp3 is 70000 bytes of 'x', so it is found by name but cannot be measured.
    void SetUp() override
    {
        MakeMp3(music_ / "search/x/queen-song.mp3", 200);
        MakeMp3(music_ / "search/y/other.mp3", 200);
        MakeMp3(music_ / "search/small.mp3", 100);
        velomar::test::WriteFile(music_ / "search/y/queen-broken.mp3", std::string(70000, 'x'));
    }

    // The folder is selected and left to go idle first, so its listing is complete before the
    // search starts. After the click the test waits for the search to end and then for idle again.
    void Search(const std::string& text)
    {
        Window().SelectFolder(music_ / "search");
        ASSERT_TRUE(WaitIdle());
        Window().SearchText().setText(QString::fromStdString(text));
        QTest::mouseClick(&Window().SearchButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !Window().Searching(); }));
        ASSERT_TRUE(WaitIdle());
    }

    // Sorted so that the assertions do not depend on the order in which the files were found.
    std::vector<std::string> SortedTitles()
    {
        auto titles = Column(kTitleColumn);
        std::sort(titles.begin(), titles.end());
        return titles;
    }
};

TEST_F(SearchTest, ASearchListsMatchingMp3FilesAsUncheckedEstimates)
{
    Open();
    // Upper-case QUEEN finds the lower-case names. Both queen files, the broken one included, are
    // listed unchecked with a blank number.
    Search("QUEEN");
    EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"queen-broken", "queen-song"}));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Column(kNumberColumn), (std::vector<std::string>{" ", " "}));
    // The row is found by title because the order is not fixed; its length carries a ~ because it
    // is an estimate.
    const auto row = Column(kTitleColumn)[0] == "queen-song" ? 0 : 1;
    EXPECT_EQ(Column(kLengthColumn)[static_cast<std::size_t>(row)], "~00:06");
    // Once the search ends, the Search button is back and Stop is hidden.
    EXPECT_TRUE(Window().SearchButton().isVisible());
    EXPECT_FALSE(Window().StopButton().isVisible());
    EXPECT_TRUE(presenter_.shown.empty());

    // A search with no match empties the list and shows the no-mp3 message once.
    Search("nothing like this");
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{"No mp3 file has been found."});
}

TEST_F(SearchTest, CheckedSearchRowsAreMeasuredBesideTheWindowAndAFailureUnchecksTheRow)
{
    Open();
    Search("queen");
    Window().TrackList().setFocus();
    // Ctrl+A on the focused list checks the rows, which starts measuring them.
    QTest::keyClick(&Window().TrackList(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdle());
    const auto titles = Column(kTitleColumn);
    const auto song =
        static_cast<std::size_t>(std::find(titles.begin(), titles.end(), "queen-song") - titles.begin());
    ASSERT_LT(song, titles.size());
    // The measured 00:05 replaces the ~00:06 estimate seen in the previous test.
    EXPECT_EQ(Column(kLengthColumn)[song], "  00:05") << "the measured length, not rounded";
    EXPECT_EQ(Checks()[song], true);
    // 1 - song is the other row only because exactly two rows are listed.
    EXPECT_EQ(Checks()[1 - song], false) << "the file that cannot be measured is unchecked";
    EXPECT_EQ(presenter_.shown, std::vector<std::string>{"File Error!"});
    // The totals count only the checked track that could be measured.
    EXPECT_EQ(Window().StatusPane(1).text().toStdString(), "Total Tracks:1  Total Length: 00:05");
}

TEST_F(SearchTest, SaveWaitsForThePendingMeasurements)
{
    for (int index = 0; index < 40; ++index) {
        MakeMp3(music_ / "many" / ("track" + std::to_string(index) + ".mp3"), 400);
    }
    Open();
    Window().SelectFolder(music_ / "many");
    // Forty rows come from the folder listing; waiting idle lets the listing settle before Select
    // All.
    ASSERT_TRUE(WaitForRows(40));
    ASSERT_TRUE(WaitIdle());
    Window().RunCommand(kSelectAll);
    dialogs_.toSave.push_back({music_ / "many.m3u", layout::playlist::PlaylistKind::M3u});
    // The save goes to the m3u queued in dialogs_.toSave. Right after RunCommand no measurement is
    // pending, so the save waited for them all.
    Window().RunCommand(kSaveLayoutAs);
    EXPECT_EQ(Window().Layout().PendingMeasurements(), 0u);
    const auto saved = velomar::test::ReadFile(music_ / "many.m3u");
    std::size_t measured = 0;
    // Each search restarts one past the last hit, so every #EXTINF:10, entry is counted once.
    for (auto at = saved.find("#EXTINF:10,"); at != std::string::npos;
         at = saved.find("#EXTINF:10,", at + 1)) {
        ++measured;
    }
    EXPECT_EQ(measured, 40u) << "every entry has its measured 10 s, none the 11 s estimate";
}

TEST_F(SearchTest, AListingAndClearSearchResultRemoveOnlyTheSearchsOwnRows)
{
    Open();
    AddByCommand({MakeWav("mine.wav", 2)}, 1);
    // This click unchecks the user's own row, so the test below shows a removal that does not go
    // by check state.
    ClickCheckBox(0);
    Window().SelectFolder(music_ / "search");
    // The listing shows only small.mp3 from the folder's top level, not the x and y subfolders,
    // next to the user's row: two rows.
    ASSERT_TRUE(WaitForRows(2));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"mine", "small"})) << "this folder only, any size";

    Window().TrackList().setFocus();
    // Ctrl+R clears the search result: small goes, while mine stays although it is unchecked, so
    // rows are removed by who added them.
    QTest::keyClick(&Window().TrackList(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Column(kTitleColumn), std::vector<std::string>{"mine"}) << "the user's unchecked row stays";
}

TEST_F(SearchTest, ASearchWhileFilesAreStillQueuedKeepsThem)
{
    HoldingProbes probes;
    probes.held = "held.wav";
    Open(&probes);
    dialogs_.filesToAdd.push_back({MakeWav("held.wav", 2), MakeWav("after.wav", 2)});
    ASSERT_TRUE(Window().RunCommand(kAddFiles));
    // Waits, bounded by kHangGuardMs, until the held file has reached the probe.
    ASSERT_TRUE(probes.reached.WaitFor(std::chrono::milliseconds(kHangGuardMs)));
    EXPECT_TRUE(WaitUntil([&] { return Window().Adding(); }));
    EXPECT_EQ(Window().cursor().shape(), Qt::BusyCursor) << "working in the background";

    // The search starts while held.wav is blocked, and the probe is released only after the click,
    // so adding and searching overlap.
    Window().SelectFolder(music_ / "search");
    Window().SearchText().setText(QStringLiteral("song"));
    Window().SearchButton().click();
    probes.release.Set();
    ASSERT_TRUE(WaitUntil([&] { return !Window().Searching() && !Window().Adding(); }));
    ASSERT_TRUE(WaitIdle());
    // Both queued files and the search hit end up in the list, and the cursor is back to an arrow
    // once the work ends.
    EXPECT_EQ(SortedTitles(), (std::vector<std::string>{"after", "held", "queen-song"}));
    EXPECT_EQ(Window().cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace velomar::ui::test
