// What the property sheet shows of a track, and the written tag's texts
// going into the layout's records.
#include "layout/CdLayout.h"
#include "layout/TrackProperties.h"

#include <gtest/gtest.h>

#include <string>

#include "LayoutTestSupport.h"
#include "support/TempFolder.h"

namespace velomar::layout {
namespace {

using test::MakeTrack;
using test::TrackSpec;

// Three rows, of which rows 0 and 2 share one file. The layout is marked saved first, so any later
// change shows up as a modification.
class ApplyTagTextsTest : public ::testing::Test {
protected:
    // The measurer always succeeds and leaves the track untouched.
    ApplyTagTextsTest() : layout_(presenter_, [](LayoutTrack&) { return true; })
    {
        layout_.InsertTrack(
            MakeTrack({.title = "Song", .artist = "Band", .seconds = 100, .path = "/music/song.mp3"}));
        layout_.InsertTrack(
            MakeTrack({.title = "Other", .artist = "Else", .seconds = 100, .path = "/music/other.mp3"}));
        layout_.InsertTrack(
            MakeTrack({.title = "Song again", .artist = "Band", .seconds = 100, .path = "/music/song.mp3"}));
        layout_.MarkSaved("/music/list.m3u");
    }

    test::ScriptedPresenter presenter_;
    CdLayout layout_;
};

TEST_F(ApplyTagTextsTest, EveryRowOfTheFileTakesTheTexts)
{
    // The result counts the rows that took new texts: here the two rows of the shared file.
    EXPECT_EQ(layout_.ApplyTagTexts("/music/song.mp3", "New", "Artist", "Album"), 2U);
    for (const std::size_t row : {0U, 2U}) {
        EXPECT_EQ(layout_.Track(row).title, "New");
        EXPECT_EQ(layout_.Track(row).artist, "Artist");
        EXPECT_EQ(layout_.Track(row).album, "Album");
    }
    EXPECT_EQ(layout_.Track(1).title, "Other");
    EXPECT_TRUE(layout_.Modified()) << "a playlist names its tracks by these texts";
}

TEST_F(ApplyTagTextsTest, EmptyTitleGivesTheFileNameAndLongTextsAreCut)
{
    // 258 single-byte letters plus a two-byte character make 260 bytes. Keeping the character
    // would pass 259 bytes, so the cut falls just before it.
    const std::string longArtist = std::string(258, 'a') + "\xC3\xA9";
    layout_.ApplyTagTexts("/music/other.mp3", "", longArtist, "");
    // An empty title falls back to the file name without its extension.
    EXPECT_EQ(layout_.Track(1).title, "other");
    EXPECT_EQ(layout_.Track(1).artist, std::string(258, 'a')) << "cut at a character within 259 bytes";
}

TEST_F(ApplyTagTextsTest, SameTextsChangeNothing)
{
    // Texts equal to those a row already holds change nothing, and neither does a path no row has,
    // so the layout stays unmodified.
    EXPECT_EQ(layout_.ApplyTagTexts("/music/other.mp3", "Other", "Else", ""), 0U);
    EXPECT_EQ(layout_.ApplyTagTexts("/music/missing.mp3", "X", "Y", "Z"), 0U);
    EXPECT_FALSE(layout_.Modified());
}

TEST(TrackPropertiesTest, GeneralPageTexts)
{
    velomar::test::TempFolder folder;
    // A file of exactly 1000 bytes gives the size text a known value.
    velomar::test::WriteFile(folder / "tone.wav", std::string(1000, '\0'));
    auto track = MakeTrack({.title = "Tone", .seconds = 125, .path = (folder / "tone.wav").string()});
    track->kind = TrackKind::Wav;
    // The format text is shown exactly as given, double space included.
    track->formatText = "44100hz, 16 Bits,  Stereo";
    const auto wav = GeneralPage(*track);
    EXPECT_EQ(wav.location, folder.Path().string());
    EXPECT_EQ(wav.size, "1000 Bytes");
    EXPECT_EQ(wav.length, "02:05");
    EXPECT_EQ(wav.infoLabel, "PCM Info:");
    EXPECT_EQ(wav.infoText, "44100hz, 16 Bits,  Stereo");
    EXPECT_FALSE(HasTagPage(*track));

    // Switching to MPEG changes the info label and brings in the tag page. Pointing at a file that
    // does not exist empties the size.
    track->kind = TrackKind::Mpeg;
    track->path = folder / "gone.mp3";
    const auto mp3 = GeneralPage(*track);
    EXPECT_EQ(mp3.infoLabel, "MPEG Info:");
    EXPECT_EQ(mp3.size, "") << "a file that is gone has no size";
    EXPECT_TRUE(HasTagPage(*track));
}

}  // namespace
}  // namespace velomar::layout
