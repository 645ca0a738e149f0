/*
 * Tests ReadId3TrackTexts, which gives an MP3's title, artist and album. The files come from a
 * local ID3v1 writer, the shared Id3v2Tag helper and fixed audio frames, or from sox and lame. The
 * tests hold that ID3v2 texts win and that ID3v1 fills the empty ones. They also hold that texts
 * are cut at a character boundary, and that untagged, broken or missing files give empty texts.
 */
#include "tags/Id3TrackTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/Id3v2Tag.h"

namespace velomar::tags {
namespace {

using test::Id3v2Tag;
using test::SyncSafe;

// Cuts the text to width bytes and pads it with NULs, e.g. "ab" at width 4 becomes "ab" and two
// zero bytes.
std::string Field(const std::string& text, std::size_t width)
{
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    return field;
}

// An ID3v1 tag (Latin-1 texts of 30 bytes).
std::string Id3v1Tag(const std::string& title, const std::string& artist, const std::string& album)
{
    // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, the fixed ID3v1 size; the last byte is the genre.
    return "TAG" + Field(title, 30) + Field(artist, 30) + Field(album, 30) + "2002" + Field("", 30) + "\x0C";
}

// MPEG-1 Layer III frames, 128 kbit/s, so the file reads as an MP3.
std::string Audio()
{
    // Twenty identical frames, each the four header bytes followed by zeros up to 417 bytes.
    std::string frame(417, '\0');
    frame.replace(0, 4, "\xFF\xFB\x90\x64");
    std::string audio;
    for (int i = 0; i < 20; ++i) {
        audio += frame;
    }
    return audio;
}

class Id3TrackTextsTest : public ::testing::Test {
protected:
    Id3TrackTexts Read(const std::string& bytes)
    {
        const auto path = folder_ / "song.mp3";
        test::WriteFile(path, bytes);
        return ReadId3TrackTexts(path);
    }

    test::TempFolder folder_;
};

TEST_F(Id3TrackTextsTest, ReadsTitleArtistAndAlbumFromId3v2)
{
    const auto texts =
        Read(Id3v2Tag({{"TALB", "Åland Album"}, {"TIT2", "Title"}, {"TPE1", "Artist"}, {"TYER", "2002"}}) +
             Audio());
    EXPECT_EQ(texts.title, "Title");
    EXPECT_EQ(texts.artist, "Artist");
    EXPECT_EQ(texts.album, "Åland Album");
}

TEST_F(Id3TrackTextsTest, Id3v1FillsWhatId3v2Lacks)
{
    // TPE1 is present but empty, so the artist still comes from ID3v1, and so does the album,
    // since there is no TALB.
    const auto both = Read(Id3v2Tag({{"TIT2", "Version 2 Title"}, {"TPE1", ""}}) + Audio() +
                           Id3v1Tag("Version 1 Title", "Version 1 Artist", "Version 1 Album"));
    EXPECT_EQ(both.title, "Version 2 Title");
    EXPECT_EQ(both.artist, "Version 1 Artist");
    EXPECT_EQ(both.album, "Version 1 Album");

    const auto onlyV1 = Read(Audio() + Id3v1Tag("Caf\xE9", "Artist", ""));
    EXPECT_EQ(onlyV1.title, "Café") << "Latin-1 read as UTF-8";
    EXPECT_EQ(onlyV1.artist, "Artist");
    EXPECT_TRUE(onlyV1.album.empty());
}

// Needs sox and lame and fails rather than skips without them. --id3v2-only and --id3v2-latin1
// make lame write only an ID3v2 tag, with Latin-1 frames.
TEST_F(Id3TrackTextsTest, ReadsTheTagsAnEncoderWrites)
{
    const auto wav = folder_ / "tone.wav";
    const auto mp3 = folder_ / "tone.mp3";
    const std::string encode =
        "sox -n -r 44100 -c 2 '" + wav.string() + "' synth 1 sine 440 2>/dev/null && " +
        "LC_ALL=C.UTF-8 lame --quiet --id3v2-only --id3v2-latin1 --tt 'Caf\xC3\xA9 Song' --ta 'The Band' " +
        "--tl 'First Album' '" + wav.string() + "' '" + mp3.string() + "' 2>/dev/null";
    if (std::system(encode.c_str()) != 0) {
        FAIL() << "sox or lame is not installed (scripts/install-deps.sh installs it)";
    }
    const auto texts = ReadId3TrackTexts(mp3);
    EXPECT_EQ(texts.title, "Café Song");
    EXPECT_EQ(texts.artist, "The Band");
    EXPECT_EQ(texts.album, "First Album");
}

// 1022 ASCII bytes plus a two-byte character make 1024 bytes; the character does not fit whole, so
// all of it is dropped, not half.
TEST_F(Id3TrackTextsTest, TextsAreCutToTheirBufferAtACharacter)
{
    const std::string title = std::string(1022, 'a') + "é";
    const auto texts = Read(Id3v2Tag({{"TIT2", title}}) + Audio());
    EXPECT_EQ(texts.title, std::string(1022, 'a'));
}

TEST_F(Id3TrackTextsTest, FilesWithoutTagsOrUnreadableGiveEmptyTexts)
{
    // The inputs are untagged audio, an empty file, a bare ID3v2 header whose size bytes claim the
    // largest body with nothing after it, and 5000 bytes of 0xFF.
    for (const std::string& bytes :
         {Audio(), std::string(), std::string("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10),
          std::string(5000, '\xFF')}) {
        const auto texts = Read(bytes);
        EXPECT_TRUE(texts.title.empty() && texts.artist.empty() && texts.album.empty());
    }
    const auto missing = ReadId3TrackTexts(folder_ / "missing.mp3");
    EXPECT_TRUE(missing.title.empty());
}

}  // namespace
}  // namespace velomar::tags
