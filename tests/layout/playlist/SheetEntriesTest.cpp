// Playlists and CUE sheets together: a row of a sheet is saved in M3U and
// PLS as "SHEET.cue#N", and reading the playlist gives that row again; an
// entry naming a sheet stands for all its tracks; a sheet with a fault
// refuses the playlist with the sheet's own message.
#include "layout/playlist/LayoutFileReader.h"
#include "layout/playlist/PlaylistWriter.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace velomar::layout::playlist {
namespace {

class SheetEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::WriteFile(folder_ / "disc.wav", test::SilentWav(44100, 2, 16, 44100 * 4 * 20));
        test::WriteFile(folder_ / "one.wav", test::SilentWav(44100, 2, 16, 44100 * 4 * 5));
        test::WriteFile(folder_ / "disc.cue", "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                              "  TRACK 02 AUDIO\n    INDEX 00 00:08:00\n    INDEX 01 00:10:00\n"
                                              "  TRACK 03 AUDIO\n    INDEX 01 00:15:00\n");
    }

    test::TempFolder folder_;
};

TEST_F(SheetEntries, APlaylistSavedWithRowsOfASheetReadsBackAsTheSameRows)
{
    const LayoutFileRead sheet = ReadLayoutFile(folder_ / "disc.cue");
    ASSERT_TRUE(sheet.entries) << sheet.error;
    ASSERT_EQ(sheet.entries->size(), 3U);
    // The sheet's second track between two files of their own.
    std::vector<LayoutTrack> rows(3);
    rows[0].path = folder_ / "one.wav";
    rows[1].path = (*sheet.entries)[1].path;
    TakeSheetTrack(rows[1], *(*sheet.entries)[1].range, *(*sheet.entries)[1].cue);
    rows[2].path = folder_ / "one.wav";
    const std::vector<const LayoutTrack*> pointers{&rows[0], &rows[1], &rows[2]};
    for (const auto& [name, text] : {std::pair{"saved.m3u", M3uText(pointers)}, std::pair{"saved.pls", PlsText(pointers)}}) {
        EXPECT_NE(text.find((folder_ / "disc.cue").string() + "#2"), std::string::npos) << text;
        test::WriteFile(folder_ / name, text);
        const LayoutFileRead read = ReadLayoutFile(folder_ / name);
        ASSERT_TRUE(read.entries) << name << ": " << read.error;
        ASSERT_EQ(read.entries->size(), 3U) << name;
        EXPECT_EQ((*read.entries)[0].path, folder_ / "one.wav");
        EXPECT_FALSE((*read.entries)[0].cue);
        EXPECT_EQ((*read.entries)[1], (*sheet.entries)[1]) << name;
        EXPECT_EQ((*read.entries)[2].path, folder_ / "one.wav");
    }
}

TEST_F(SheetEntries, AnEntryNamingASheetIsAllItsTracksAndAFaultRefusesThePlaylist)
{
    test::WriteFile(folder_ / "all.m3u", "one.wav\ndisc.cue\n");
    const LayoutFileRead all = ReadLayoutFile(folder_ / "all.m3u");
    ASSERT_TRUE(all.entries) << all.error;
    ASSERT_EQ(all.entries->size(), 4U);
    EXPECT_EQ((*all.entries)[3].cue->number, 3);

    test::WriteFile(folder_ / "bad.cue", "FILE \"gone.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    test::WriteFile(folder_ / "bad.m3u", "one.wav\nbad.cue#1\n");
    const LayoutFileRead bad = ReadLayoutFile(folder_ / "bad.m3u");
    EXPECT_FALSE(bad.entries);
    EXPECT_NE(bad.error.find("bad.cue, line 1:"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace velomar::layout::playlist
