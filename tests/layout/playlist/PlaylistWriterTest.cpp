/*
 * Tests the playlist writers. M3uText and PlsText turn the checked tracks into text, and WriteM3u,
 * WritePls and WritePlaylist save that text to a file. After a save, the layout takes the file as
 * its path, counts as unmodified and is named after the file in the window title. Each expectation
 * shows that only checked tracks are written, in their order.
 */
#include "layout/LayoutTestSupport.h"
#include "layout/CdLayout.h"
#include "layout/playlist/PlaylistWriter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace velomar::layout::playlist {
namespace {

using test::MakeTrack;

// Three tracks, one unchecked: a WAV without tags, a tagged MP3 and a title
// without an artist.
class PlaylistWriterTest : public ::testing::Test {
protected:
    // layout_ keeps presenter_, which is declared first and is therefore built before layout_.
    PlaylistWriterTest() : layout_(presenter_, nullptr)
    {
        auto wav =
            MakeTrack({.title = "", .artist = "", .seconds = 0, .path = "/home/me/CD Rips/01 Intro.wav"});
        // With seconds at 0, the expected length of 11 matches cdBytes at 176400 bytes per second
        // of CD audio: 1940400 / 176400 = 11.
        wav->cdBytes = 1940400;
        layout_.InsertTrack(std::move(wav));
        layout_.InsertTrack(MakeTrack({.title = "Hidden", .artist = "X", .seconds = 9, .checked = false}));
        layout_.InsertTrack(MakeTrack(
            {.title = "Song", .artist = "The Band", .seconds = 245, .path = "/music/b/02 song.mp3"}));
        layout_.InsertTrack(
            MakeTrack({.title = "Alone", .artist = "", .seconds = 61, .path = "/music/alone.mp3"}));
    }

    std::vector<const LayoutTrack*> Checked() const { return layout_.CheckedTracks(); }

    test::ScriptedPresenter presenter_;
    CdLayout layout_;
    velomar::test::TempFolder folder_;
};

TEST_F(PlaylistWriterTest, M3uHoldsTheCheckedTracksWithExtendedInfo)
{
    // The untagged WAV is titled by its file name without the extension, and an empty artist is
    // written as Unknown Artist. A space follows the comma after the seconds.
    EXPECT_EQ(M3uText(Checked()),
              "#EXTM3U\n"
              "#EXTINF:11, 01 Intro\n"
              "/home/me/CD Rips/01 Intro.wav\n"
              "#EXTINF:245, The Band - Song\n"
              "/music/b/02 song.mp3\n"
              "#EXTINF:61, Unknown Artist - Alone\n"
              "/music/alone.mp3\n");
}

TEST_F(PlaylistWriterTest, PlsNumbersTheCheckedTracksAndEndsWithTheirCount)
{
    // PLS numbers only the checked tracks from 1, so the unchecked one leaves no gap, and the
    // count and Version=2 come last.
    EXPECT_EQ(PlsText(Checked()),
              "[playlist]\n"
              "File1=/home/me/CD Rips/01 Intro.wav\n"
              "Title1=01 Intro\n"
              "Length1=11\n"
              "File2=/music/b/02 song.mp3\n"
              "Title2=The Band - Song\n"
              "Length2=245\n"
              "File3=/music/alone.mp3\n"
              "Title3=Unknown Artist - Alone\n"
              "Length3=61\n"
              "NumberOfEntries=3\n"
              "Version=2\n");
}

TEST_F(PlaylistWriterTest, EmptyLayoutWritesOnlyTheFrame)
{
    // Without tracks only the header remains, plus the zero count and version for PLS.
    EXPECT_EQ(M3uText({}), "#EXTM3U\n");
    EXPECT_EQ(PlsText({}), "[playlist]\nNumberOfEntries=0\nVersion=2\n");
}

TEST_F(PlaylistWriterTest, LineBreaksCannotForgeEntries)
{
    // CR and LF in a title become spaces, so the title stays on its own line. A track whose path
    // holds a line feed is left out of both texts entirely.
    auto titled = MakeTrack({.title = "Two\nLines\r", .artist = "A", .seconds = 1, .path = "/m/a.mp3"});
    auto broken = MakeTrack({.title = "B", .artist = "A", .seconds = 1, .path = "/m/b\n/etc/passwd"});
    const std::vector<const LayoutTrack*> tracks{titled.get(), broken.get()};

    EXPECT_EQ(M3uText(tracks), "#EXTM3U\n#EXTINF:1, A - Two Lines \n/m/a.mp3\n");
    EXPECT_EQ(PlsText(tracks),
              "[playlist]\nFile1=/m/a.mp3\nTitle1=A - Two Lines \nLength1=1\n"
              "NumberOfEntries=1\nVersion=2\n");
}

TEST_F(PlaylistWriterTest, WritingNamesTheLayoutAfterTheFile)
{
    struct Case {
        const char* name;
        bool (*write)(CdLayout&, const std::filesystem::path&, app::MessageBoxPresenter&);
        std::string (*text)(std::span<const LayoutTrack* const>);
    };
    // Renumber at the end of each round marks the layout modified again, so the next round's
    // Modified check proves the write reset it.
    for (const auto& c : {Case{"mix.m3u", WriteM3u, M3uText}, Case{"mix.pls", WritePls, PlsText}}) {
        const auto file = folder_ / c.name;
        ASSERT_TRUE(c.write(layout_, file, presenter_)) << c.name;
        EXPECT_EQ(velomar::test::ReadFile(file), c.text(Checked())) << c.name;
        EXPECT_EQ(layout_.LayoutPath(), file);
        EXPECT_FALSE(layout_.Modified());
        // The window title uses the file name without its extension.
        EXPECT_EQ(layout_.Commands().windowTitle, "Velomar - [mix]");
        layout_.Renumber();
    }
    EXPECT_TRUE(presenter_.shown.empty());
}

TEST_F(PlaylistWriterTest, ExtensionChoosesTheWriter)
{
    struct Case {
        const char* name;
        std::string (*text)(std::span<const LayoutTrack* const>);
    };
    // Extensions match whatever their case, so .M3U and .Pls pick their writers.
    for (const auto& c : {Case{"a.M3U", M3uText}, Case{"b.Pls", PlsText}}) {
        ASSERT_TRUE(WritePlaylist(layout_, folder_ / c.name, presenter_)) << c.name;
        EXPECT_EQ(velomar::test::ReadFile(folder_ / c.name), c.text(Checked()));
    }
    layout_.Renumber();
    // An unknown extension writes no file, leaves the layout modified and shows no message.
    EXPECT_FALSE(WritePlaylist(layout_, folder_ / "c.txt", presenter_));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "c.txt"));
    EXPECT_TRUE(layout_.Modified());
    EXPECT_TRUE(presenter_.shown.empty()) << "an unknown extension is not reported";
}

TEST_F(PlaylistWriterTest, FileThatCannotBeCreatedIsReportedAndChangesNothing)
{
    layout_.Renumber();
    // The parent folder does not exist, so creating the file fails. The system's error text is
    // shown with a Stop icon, and the layout keeps no path and stays modified.
    const auto file = folder_ / "missing-folder" / "mix.m3u";

    EXPECT_FALSE(WriteM3u(layout_, file, presenter_));

    ASSERT_EQ(presenter_.shown.size(), 1U);
    EXPECT_EQ(presenter_.shown[0].text,
              "The file " + file.string() + " cannot be written: No such file or directory.");
    EXPECT_EQ(presenter_.shown[0].style.icon, app::MessageIcon::Stop);
    EXPECT_TRUE(layout_.Modified());
    EXPECT_TRUE(layout_.LayoutPath().empty());
}

}  // namespace
}  // namespace velomar::layout::playlist
