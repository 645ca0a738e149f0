#include "layout/FolderSearchMatch.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

struct MatchCase {
    const char* name;
    std::string text;
    SearchField field;
    bool matches;
    bool readsTags;
};

// The file: /music/Live/track.mp3, title "Love Song", artist "The Band",
// album "Greatest".
const MatchCase kCases[] = {
    {"EmptyTextMatchesEveryField", "", SearchField::None, true, false},
    {"AllFindsThePath", "LIVE", SearchField::All, true, false},
    {"AllFindsTheTitle", "love", SearchField::All, true, true},
    {"AllFindsTheArtist", "band", SearchField::All, true, true},
    {"AllFindsTheAlbum", "GREAT", SearchField::All, true, true},
    {"AllMissesWhatIsNowhere", "jazz", SearchField::All, false, true},
    {"TitleFindsTheTitleInAnyCase", "lOVE s", SearchField::Title, true, true},
    {"TitleIgnoresTheArtist", "band", SearchField::Title, false, true},
    {"TitleIgnoresThePath", "live", SearchField::Title, false, true},
    {"ArtistFindsTheArtist", "THE BAND", SearchField::Artist, true, true},
    {"ArtistIgnoresTheAlbum", "greatest", SearchField::Artist, false, true},
    {"NoFieldMatchesNothing", "love", SearchField::None, false, false},
};

class MatchesSearchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesSearchTest, LooksForTheTextWithoutRegardToCase)
{
    const auto& c = GetParam();
    int tagReads = 0;
    const auto readTags = [&] {
        ++tagReads;
        return TrackTags{"Love Song", "The Band", "Greatest"};
    };

    EXPECT_EQ(MatchesSearch(SearchQuery{c.text, c.field}, "/music/Live/track.mp3", readTags), c.matches);
    EXPECT_EQ(tagReads > 0, c.readsTags);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchesSearchTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MpegExtension, IsMatchedWithoutRegardToCaseAtTheEndOnly)
{
    EXPECT_TRUE(HasMpegExtension("/a/b.mp3"));
    EXPECT_TRUE(HasMpegExtension("/a/B.MP3"));
    EXPECT_TRUE(HasMpegExtension("/a/b.mP3"));
    EXPECT_FALSE(HasMpegExtension("/a/b.mp3.txt"));
    EXPECT_FALSE(HasMpegExtension("/a/bmp3"));
    EXPECT_FALSE(HasMpegExtension("/a.mp3/b"));
}

TEST(LowerCased, LowersAsciiAndKeepsOtherBytes)
{
    EXPECT_EQ(LowerCased("AbC Ä 9"), "abc Ä 9");
}

}  // namespace
}  // namespace velomar::layout
