/*
 * Checks the search match rules on one fixed file. Each table row gives a query text and field,
 * whether it should match /music/Live/track.mp3 with fixed tags, and whether the tag callback must
 * run. The callback counts its calls, which shows which cases are decided on the path or the empty
 * text alone without reading tags. Separate tests cover which paths count as searched MP3 sources
 * and the ASCII-only lowering of text.
 */
#include "layout/search/FolderSearchMatch.h"

#include <gtest/gtest.h>

namespace velomar::layout::add {
namespace {

// name becomes the instantiated test's name; readsTags says whether the tag callback must run at
// least once.
struct MatchCase {
    const char* name;
    std::string text;
    search::SearchField field;
    bool matches;
    bool readsTags;
};

// The file: /music/Live/track.mp3, title "Love Song", artist "The Band",
// album "Greatest".
const MatchCase kCases[] = {
    {"EmptyTextMatchesEveryField", "", search::SearchField::None, true, false},
    {"AllFindsThePath", "LIVE", search::SearchField::All, true, false},
    {"AllFindsTheTitle", "love", search::SearchField::All, true, true},
    {"AllFindsTheArtist", "band", search::SearchField::All, true, true},
    {"AllFindsTheAlbum", "GREAT", search::SearchField::All, true, true},
    {"AllMissesWhatIsNowhere", "jazz", search::SearchField::All, false, true},
    {"TitleFindsTheTitleInAnyCase", "lOVE s", search::SearchField::Title, true, true},
    {"TitleIgnoresTheArtist", "band", search::SearchField::Title, false, true},
    {"TitleIgnoresThePath", "live", search::SearchField::Title, false, true},
    {"ArtistFindsTheArtist", "THE BAND", search::SearchField::Artist, true, true},
    {"ArtistIgnoresTheAlbum", "greatest", search::SearchField::Artist, false, true},
    {"NoFieldMatchesNothing", "love", search::SearchField::None, false, false},
};

class MatchesSearchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesSearchTest, LooksForTheTextWithoutRegardToCase)
{
    const auto& c = GetParam();
    int tagReads = 0;
    // Counts each call and returns the same title, artist and album every time.
    const auto readTags = [&] {
        ++tagReads;
        return TrackTags{"Love Song", "The Band", "Greatest"};
    };

    EXPECT_EQ(search::MatchesSearch(search::SearchQuery{c.text, c.field}, "/music/Live/track.mp3", readTags), c.matches);
    // Only whether tags were read is checked, not how often; a path hit under All, the empty text
    // and the None field are decided without calling it.
    EXPECT_EQ(tagReads > 0, c.readsTags);
}

// Test names come from the name field, so each must be unique and consist only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MatchesSearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MpegExtension, IsMatchedWithoutRegardToCaseAtTheEndOnly)
{
    EXPECT_TRUE(search::IsSearchedSource("/a/b.mp3"));
    EXPECT_TRUE(search::IsSearchedSource("/a/B.MP3"));
    EXPECT_TRUE(search::IsSearchedSource("/a/b.mP3"));
    // The extension must end the name: .mp3.txt does not count, nor does bmp3 without a dot, nor a
    // folder named a.mp3.
    EXPECT_FALSE(search::IsSearchedSource("/a/b.mp3.txt"));
    EXPECT_FALSE(search::IsSearchedSource("/a/bmp3"));
    EXPECT_FALSE(search::IsSearchedSource("/a.mp3/b"));
}

TEST(LowerCased, LowersAsciiAndKeepsOtherBytes)
{
    // Only ASCII letters are lowered; the bytes of Ä are kept as they are.
    EXPECT_EQ(search::LowerCased("AbC Ä 9"), "abc Ä 9");
}

}  // namespace
}  // namespace velomar::layout::add
