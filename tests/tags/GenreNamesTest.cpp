/*
 * Checks the genre name table, the lookups both ways, and how TCON text turns into the genre field
 * and back.
 */
#include "tags/GenreNames.h"

#include <gtest/gtest.h>

#include <string>

namespace velomar::tags {
namespace {

TEST(GenreNamesTest, ListAndLookups)
{
    ASSERT_EQ(GenreNames().size(), 126U);
    EXPECT_EQ(GenreName(0), "Blues");
    EXPECT_EQ(GenreName(12), "Other");
    EXPECT_EQ(GenreName(17), "Rock");
    EXPECT_EQ(GenreName(67), "Psychadelic");
    EXPECT_EQ(GenreName(79), "Hard Rock");
    EXPECT_EQ(GenreName(80), "Folk");
    EXPECT_EQ(GenreName(85), "Bebob");
    EXPECT_EQ(GenreName(100), "Humour");
    EXPECT_EQ(GenreName(123), "Acapella");
    EXPECT_EQ(GenreName(125), "Dance Hall");
    EXPECT_EQ(GenreName(126), "") << "the empty end entry";
    // Numbers beyond the list and below zero give an empty name as well.
    EXPECT_EQ(GenreName(127), "");
    EXPECT_EQ(GenreName(-1), "");

    // Each number must come back from its name, which holds only if no two names are equal.
    for (int number = 0; number < kGenreCount; ++number) {
        EXPECT_EQ(GenreNumber(GenreName(number)), number) << GenreName(number);
    }
    // Unknown names and the empty text fall back to kOtherGenre.
    EXPECT_EQ(GenreNumber("rock"), kOtherGenre) << "names compare with their case";
    EXPECT_EQ(GenreNumber("Chillout"), kOtherGenre);
    EXPECT_EQ(GenreNumber(""), kOtherGenre) << "the empty end entry is not a name";
}

struct GenreCase {
    const char* tcon;
    const char* field;
};

class GenreFieldTest : public ::testing::TestWithParam<GenreCase> {};

TEST_P(GenreFieldTest, TconTextShowsAs)
{
    EXPECT_EQ(GenreFieldText(GetParam().tcon), GetParam().field);
}

// The Other number alone shows empty but keeps text after it; out-of-range, end-entry, negative
// and overflowing numbers show empty; spaces or a plus inside the parentheses, and a missing
// closing one, still read the number; text after the number counts up to its first line break, and
// empty text leaves the number's name; anything else stays as written.
INSTANTIATE_TEST_SUITE_P(
    Texts, GenreFieldTest,
    ::testing::Values(GenreCase{"(17)", "Rock"}, GenreCase{"(12)", ""}, GenreCase{"(17)Rock", "Rock"},
                      GenreCase{"Rock", "Rock"}, GenreCase{"(200)", ""},
                      GenreCase{"(12)Chillout", "Chillout"}, GenreCase{"(125)", "Dance Hall"},
                      GenreCase{"(126)", ""}, GenreCase{"(-1)", ""}, GenreCase{"( 17)", "Rock"},
                      GenreCase{"(+17)", "Rock"}, GenreCase{"(17", "Rock"}, GenreCase{"(17)\nRock", "Rock"},
                      GenreCase{"(17)Two\nLines", "Two"}, GenreCase{"(Rock)", "(Rock)"}, GenreCase{"", ""},
                      GenreCase{"17", "17"}, GenreCase{"(99999999999999999999)", ""},
                      GenreCase{"Rock (17)", "Rock (17)"}));

TEST(GenreTconTest, FieldIsWrittenWithItsListNumber)
{
    // A known name is written with its own number, an unknown one with 12, Other's number.
    EXPECT_EQ(GenreTconText("Rock"), "(17)Rock");
    EXPECT_EQ(GenreTconText("Chillout"), "(12)Chillout");
    EXPECT_EQ(GenreTconText("Other"), "(12)Other");
    EXPECT_EQ(GenreTconText("Dance Hall"), "(125)Dance Hall");
    for (const char* field : {"Rock", "Chillout", "Other", "Humour"}) {
        EXPECT_EQ(GenreFieldText(GenreTconText(field)), field) << "written and read back";
    }
}

}  // namespace
}  // namespace velomar::tags
