/*
 * Checks the plain texts made from a track. The display name is "artist - title" with a fallback
 * artist, or the file name without its extension when the title is empty. The length shows minutes
 * and seconds, with two spaces before an exact value and a tilde before an estimate. The column
 * headers are checked too, as is a file title cut to 258 bytes at a character boundary.
 */
#include "LayoutTestSupport.h"
#include "layout/TrackTexts.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

TEST(TrackTextsTest, DisplayTitleNamesArtistAndTitle)
{
    struct Case {
        const char* title;
        const char* artist;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"Song", "Band", "/m/x.mp3", "Band - Song"},
        {"Song", "", "/m/x.mp3", "Unknown Artist - Song"},
        {"", "Band", "/m/My Track.v2.wav", "My Track.v2"},
        {"", "", "/m/noextension", "noextension"},
    };
    for (const auto& c : cases) {
        const auto track =
            test::MakeTrack({.title = c.title, .artist = c.artist, .seconds = 1, .path = c.path});
        EXPECT_EQ(DisplayTitle(*track), c.expected) << c.title << "|" << c.artist;
    }
}

TEST(TrackTextsTest, LengthShowsWholeMinutesAndSecondsAndMarksEstimates)
{
    struct Case {
        std::int64_t cdBytes;
        bool exact;
        const char* expected;
    };
    // One byte short of a second still shows 00:00, so partial seconds are dropped. Minutes are
    // never folded into hours, so 1000 minutes stay as they are.
    const Case cases[] = {
        {0, true, "  00:00"},
        {1940400, true, "  00:11"},
        {disc::kCdBytesPerSecond - 1, true, "  00:00"},
        {75 * 60 * disc::kCdBytesPerSecond, true, "  75:00"},
        {200 * disc::kCdBytesPerSecond, false, "~03:20"},
        {1000 * 60 * disc::kCdBytesPerSecond + 59 * disc::kCdBytesPerSecond, false, "~1000:59"},
    };
    for (const auto& c : cases) {
        LayoutTrack track;
        track.cdBytes = c.cdBytes;
        track.lengthExact = c.exact;
        EXPECT_EQ(LengthText(track), c.expected) << c.cdBytes;
    }
}

TEST(TrackTextsTest, ColumnHeadersAreTheLocalizedNames)
{
    EXPECT_EQ(ColumnHeader(kNumberColumn), "#");
    EXPECT_EQ(ColumnHeader(kTitleColumn), "Title");
    EXPECT_EQ(ColumnHeader(kArtistColumn), "Artist");
    EXPECT_EQ(ColumnHeader(kAlbumColumn), "Album");
    EXPECT_EQ(ColumnHeader(kLengthColumn), "Length");
    EXPECT_EQ(ColumnHeader(kLocationColumn), "Location");
}

TEST(TrackTextsTest, FileTitleIsCutLikeATextFieldAtACharacterBoundary)
{
    std::string name;
    for (int i = 0; i < 200; ++i) {
        name += "\xC3\xA9";  // two bytes each
    }
    // 200 two-byte pairs make 400 bytes. A 259-byte limit would split the 130th pair, so the title
    // keeps 129 pairs, which is 258 bytes.
    const auto title = FileTitleOf("/m/" + name + ".mp3");
    EXPECT_EQ(title, name.substr(0, 258));
}

}  // namespace
}  // namespace velomar::layout
