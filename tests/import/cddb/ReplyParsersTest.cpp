// The two reply parsers on replies of every shape.
#include "import/cddb/CddbReply.h"
#include "import/cddb/MatchChoice.h"
#include "import/cddb/ReplyParsers.h"
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::test {
namespace {

using namespace import::cddb;

// Headers end with an empty line; without it a reply is not taken as HTTP.
const std::string kOk = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

struct MatchFields {
    std::string category, discId, artist, title;
};

struct QueryCase {
    const char* name;
    std::string reply;
    // 0 when the reply is not HTTP or has no numeric status.
    int statusCode;
    std::vector<MatchFields> matches;
};

class QueryReply : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryReply, GivesTheMatchesInReplyOrder)
{
    const auto parsed = ParseQueryReply(GetParam().reply);
    EXPECT_EQ(parsed.statusCode, GetParam().statusCode);
    ASSERT_EQ(parsed.matches.size(), GetParam().matches.size());
    for (std::size_t i = 0; i < parsed.matches.size(); ++i) {
        const auto& got = parsed.matches[i];
        const auto& want = GetParam().matches[i];
        EXPECT_EQ(got.category, want.category) << i;
        EXPECT_EQ(got.discId, want.discId) << i;
        EXPECT_EQ(got.artist, want.artist) << i;
        EXPECT_EQ(got.title, want.title) << i;
    }
}

// The line after the "." is past the end of the list and must not appear among the matches.
const std::string kInexact = kOk +
                             "211 Found inexact matches, list follows (until terminating `.')\r\n"
                             "rock 1a02b403 Artist One / First Album\r\n"
                             "jazz 1a02b4ff Artist Two / Second Album\r\n"
                             ".\r\n"
                             "blues 1a02b500 After The End\r\n";

// When there is no " / " or "/" to split on, artist and title both take the whole text. Leading
// blank lines and a lower-case "http" are accepted. A match line of one word still yields a match,
// with empty fields. The NUL case is built with an explicit length so the bytes after the NUL are
// kept, and parsing stops at the NUL. The binary case is likewise given its length so its NUL
// bytes survive.
INSTANTIATE_TEST_SUITE_P(
    Replies, QueryReply,
    ::testing::Values(
        QueryCase{"Exact",
                  kOk + "200 rock 0c016602 AC/DC / Back in Black\r\n",
                  200,
                  {{"rock", "0c016602", "AC/DC", "Back in Black"}}},
        QueryCase{"ExactWithoutLineEnd",
                  kOk + "200 misc 12345678 Solo",
                  200,
                  {{"misc", "12345678", "Solo", "Solo"}}},
        QueryCase{"Inexact",
                  kInexact,
                  211,
                  {{"rock", "1a02b403", "Artist One", "First Album"},
                   {"jazz", "1a02b4ff", "Artist Two", "Second Album"}}},
        QueryCase{"InexactWithOne",
                  kOk + "211 inexact\r\nfolk 00000001 A / B\r\n.\r\n",
                  211,
                  {{"folk", "00000001", "A", "B"}}},
        QueryCase{"InexactCutShortKeepsWholeLines",
                  kOk + "211 inexact\r\nfolk 00000001 A / B\r\nrock 0000",
                  211,
                  {{"folk", "00000001", "A", "B"}}},
        QueryCase{"LineFeedsOnly",
                  "HTTP/1.0 200 OK\nServer: x\n\n211 inexact\nfolk 00000001 A / B\n.\n",
                  211,
                  {{"folk", "00000001", "A", "B"}}},
        QueryCase{"StatusLineInLowerCaseAndLeadingBlanks",
                  "  \r\nhttp/1.1 200 OK\r\n\r\n  200 rock 1 X / Y\r\n",
                  200,
                  {{"rock", "1", "X", "Y"}}},
        QueryCase{"SlashFirstSplitsNothing",
                  kOk + "200 rock 1 /Title  \r\n",
                  200,
                  {{"rock", "1", "/Title", "/Title"}}},
        QueryCase{"OneWordLineKeepsOnlyTheLine", kOk + "211 x\r\nlonely\r\n.\r\n", 211, {{"", "", "", ""}}},
        QueryCase{"NoMatch", kOk + "202 No match found\r\n", 202, {}},
        QueryCase{"NotHttp", "200 rock 0c016602 AC/DC / Back in Black\r\n", 0, {}},
        QueryCase{"NoEmptyLineAfterTheHeaders", "HTTP/1.0 200 OK\r\n200 rock 1 A / B\r\n", 0, {}},
        QueryCase{"NulEndsTheText",
                  kOk + std::string("211 x\r\nrock 1 A / B\r\n\0jazz 2 C / D\r\n.\r\n", 40),
                  211,
                  {{"rock", "1", "A", "B"}}},
        QueryCase{"StatusNotANumber", kOk + "abc rock 1 A / B\r\n", 0, {}}, QueryCase{"Empty", "", 0, {}},
        QueryCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The line is kept whole, without the status code, because the read request takes its first two
// words.
TEST(QueryReply, KeepsTheWholeMatchLineForTheRead)
{
    const auto parsed = ParseQueryReply(kInexact);
    ASSERT_EQ(parsed.matches.size(), 2U);
    EXPECT_EQ(parsed.matches[1].line, "jazz 1a02b4ff Artist Two / Second Album");
}

TEST(QueryReply, CutsFieldsToTheirLimitsAtACharacterBoundary)
{
    std::string artist;
    for (int i = 0; i < 200; ++i) {
        // 200 of them make 400 bytes.
        artist += "\xC3\xA9";  // é, two bytes
    }
    const auto parsed = ParseQueryReply(kOk + "200 rock 1 " + artist + " / T\r\n");
    ASSERT_EQ(parsed.matches.size(), 1U);
    // 254 bytes is 127 whole é. A cut that split a pair would leave an odd size, and the first
    // bytes show the pairs are intact.
    EXPECT_EQ(parsed.matches[0].artist.size(), 254U);
    EXPECT_EQ(parsed.matches[0].artist.substr(0, 4), "\xC3\xA9\xC3\xA9");
}

struct TrackFields {
    std::int32_t number;
    std::string title;
    // Defaulted equality lets EXPECT_EQ compare whole vectors.
    friend bool operator==(const TrackFields&, const TrackFields&) = default;
};

struct ReadCase {
    const char* name;
    std::string reply;
    int statusCode;
    // Empty when the entry has no DTITLE.
    std::optional<std::string> discTitle;
    std::vector<TrackFields> tracks;
};

class ReadReply : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadReply, GivesTheDiscTitleAndTrackTitles)
{
    const auto parsed = ParseReadReply(GetParam().reply);
    EXPECT_EQ(parsed.statusCode, GetParam().statusCode);
    EXPECT_EQ(parsed.titles.discTitle, GetParam().discTitle);
    std::vector<TrackFields> tracks;
    for (const auto& track : parsed.titles.tracks) {
        tracks.push_back({track.number, track.title});
    }
    EXPECT_EQ(tracks, GetParam().tracks);
}

// Status 210 followed by the entry lines.
const std::string kEntryHead = kOk + "210 rock 0c016602 CD database entry follows\r\n";

// Keywords are matched case-sensitively and need an '='. The value splits at the first '=' only. A
// repeated keyword appends to what came before, keeping its blanks, as "On " + "And On" shows. A
// later TTITLE0 joins track 0 without moving it. Only numbers 0 to 98 are accepted, and a line cut
// short is dropped.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadReply,
    ::testing::Values(
        ReadCase{"Entry",
                 kEntryHead +
                     "# xmcd\r\nDISCID=0c016602\r\nDTITLE=AC/DC / Back in Black\r\nTTITLE0=Hells Bells\r\n"
                     "TTITLE1=Shoot to Thrill\r\nEXTD=\r\n.\r\n",
                 210,
                 "AC/DC / Back in Black",
                 {{0, "Hells Bells"}, {1, "Shoot to Thrill"}}},
        ReadCase{"TitleTrimmedAtBothEnds",
                 kEntryHead + "TTITLE3=  Song  \r\n.\r\n",
                 210,
                 std::nullopt,
                 {{3, "Song"}}},
        ReadCase{"KeywordsWithoutEqualsOrInLowerCaseAreIgnored",
                 kEntryHead + "DTITLE\r\ndtitle=lower\r\nttitle0=lower\r\nTTITLE0 no equals\r\n.\r\n",
                 210,
                 std::nullopt,
                 {}},
        ReadCase{"ContinuedLinesAreJoined",
                 kEntryHead + "DTITLE=A Very Long Artist Name That Goes On \r\nDTITLE=And On / An Album\r\n"
                              "TTITLE0=First \r\nTTITLE1=Second\r\nTTITLE0=Part\r\n.\r\n",
                 210,
                 "A Very Long Artist Name That Goes On And On / An Album",
                 {{0, "First Part"}, {1, "Second"}}},
        ReadCase{"CommentsAndEmptyLinesSkippedDotEnds",
                 kEntryHead + "\r\n# TTITLE0=comment\r\nTTITLE0=One\r\n.\r\nTTITLE1=After the end\r\n",
                 210,
                 std::nullopt,
                 {{0, "One"}}},
        ReadCase{"NumbersThatAreNoTrackNumbersAreIgnored",
                 kEntryHead + "TTITLE-1=Minus\r\nTTITLE99999999999=Huge\r\nTTITLEx=Letter\r\nTTITLE=None\r\n"
                              "TTITLE2147483647=Largest\r\nTTITLE98=Last\r\nTTITLE99=Beyond\r\n.\r\n",
                 210,
                 std::nullopt,
                 {{98, "Last"}}},  // no disc has more than 99 tracks
        ReadCase{"CutShortKeepsTheWholeLines",
                 kEntryHead + "DTITLE=A / B\r\nTTITLE0=Whole\r\nTTITLE1=Cu",
                 210,
                 "A / B",
                 {{0, "Whole"}}},
        ReadCase{
            "OtherCodesGiveNothing", kOk + "401 No such CD entry in database\r\n", 401, std::nullopt, {}},
        ReadCase{"NotHttp", "210 rock 1 entry\r\nDTITLE=A / B\r\n.\r\n", 0, std::nullopt, {}},
        ReadCase{"NoEmptyLineAfterTheHeaders",
                 "HTTP/1.0 200 OK\r\n210 rock 1\r\nDTITLE=A\r\n.\r\n",
                 0,
                 std::nullopt,
                 {}},
        ReadCase{
            "EqualsInTheTitle", kEntryHead + "TTITLE0=E=mc2\r\n.\r\n", 210, std::nullopt, {{0, "E=mc2"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ReadReply, AnEnormousTitleIsCutToItsLimit)
{
    // Both fields are cut to their limits rather than refusing the entry.
    const auto parsed = ParseReadReply(kEntryHead + "TTITLE0=" + std::string(100000, 'x') +
                                       "\r\nDTITLE=" + std::string(5000, 'y') + "\r\n.\r\n");
    ASSERT_EQ(parsed.titles.tracks.size(), 1U);
    EXPECT_EQ(parsed.titles.tracks[0].title.size(), kNameLimit);
    EXPECT_EQ(parsed.titles.discTitle->size(), kDiscTitleLimit);
}

TEST(ReadReply, OnlyTheDiscsTracksAreKept)
{
    std::string reply = kEntryHead;
    // The titles run from TTITLE64999 down to TTITLE0, so TTITLE1 comes before TTITLE0.
    for (int number = 65000; number-- > 0;) {
        reply += "TTITLE" + std::to_string(number) + "=t" + std::to_string(number) + "\r\n";
    }
    // With the track count 2 only numbers 0 and 1 are kept, in the order they appeared, so "t1" is
    // first.
    const auto parsed = ParseReadReply(reply + ".\r\n", 2);
    ASSERT_EQ(parsed.titles.tracks.size(), 2U);
    EXPECT_EQ(parsed.titles.tracks[0].title, "t1");
    EXPECT_EQ(parsed.titles.tracks[1].title, "t0");
    EXPECT_FALSE(parsed.cutShort);
    // Without a track count, numbers 0 to 98 are kept.
    EXPECT_EQ(ParseReadReply(reply + ".\r\n").titles.tracks.size(), 99U) << "no disc has more";
}

TEST(Replies, AListWithoutItsClosingLineWasCutShort)
{
    EXPECT_TRUE(ParseReadReply(kEntryHead + "TTITLE0=A\r\n").cutShort);
    EXPECT_FALSE(ParseReadReply(kEntryHead + "TTITLE0=A\r\n.\r\n").cutShort);
    const std::string inexact = kOk + "211 Found inexact matches\r\nrock 1a02b403 A / B\r\n";
    // An inexact list without its "." line is cut short; with it, the list is complete.
    EXPECT_TRUE(ParseQueryReply(inexact).cutShort);
    EXPECT_FALSE(ParseQueryReply(inexact + ".\r\n").cutShort);
    // A single exact match has no list, so it can never be cut short.
    EXPECT_FALSE(ParseQueryReply(kOk + "200 rock 0c016602 AC/DC / Back in Black\r\n").cutShort)
        << "one exact match has no list";
}

struct SplitCase {
    const char* discTitle;
    const char* artist;
    const char* album;
};

class DiscTitleSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DiscTitleSplit, SeparatesArtistAndAlbum)
{
    // The split is at the first slash, with blanks around the parts trimmed. A slash at the very
    // start splits nothing, and then both parts take the whole trimmed text.
    const auto split = SplitDiscTitle(GetParam().discTitle);
    EXPECT_EQ(split.artist, GetParam().artist);
    EXPECT_EQ(split.album, GetParam().album);
}

INSTANTIATE_TEST_SUITE_P(Titles, DiscTitleSplit,
                         ::testing::Values(SplitCase{"AC/DC / Back in Black", "AC/DC", "Back in Black"},
                                           SplitCase{"Artist/Album", "Artist", "Album"},
                                           SplitCase{"Artist /Album ", "Artist", "Album"},
                                           SplitCase{"/Album", "/Album", "/Album"},
                                           SplitCase{"No Separator  ", "No Separator", "No Separator"},
                                           SplitCase{"A / B / C", "A", "B / C"}, SplitCase{"", "", ""}));

TEST(HttpStatusLine, GivesCodeAndReason)
{
    // The reason is everything after the code up to the line end.
    const auto status = ParseHttpStatus("HTTP/1.1 404 Not Found\r\n\r\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 404);
    EXPECT_EQ(status->reason, "Not Found");
    // A status line without a reason still gives its code.
    EXPECT_EQ(ParseHttpStatus("HTTP/1.0 200\r\n")->code, 200);
    // A code with a non-digit, a line without "HTTP/" and a line without a code are all refused.
    EXPECT_FALSE(ParseHttpStatus("HTTP/1.0 2x0 OK\r\n"));
    EXPECT_FALSE(ParseHttpStatus("200 rock\r\n"));
    EXPECT_FALSE(ParseHttpStatus("HTTP/1.0\r\n"));
}

TEST(MatchChoice, NoneOneOrSeveral)
{
    std::vector<CddbMatch> matches;
    // The choice goes by count: no match, exactly one to read at once, and two or more to ask
    // about.
    EXPECT_EQ(ChooseMatch(matches), MatchChoice::NoMatch);
    matches.push_back(ParseMatchLine("rock 1 A / B"));
    EXPECT_EQ(ChooseMatch(matches), MatchChoice::ReadFirst);
    matches.push_back(ParseMatchLine("jazz 2 C / D"));
    EXPECT_EQ(ChooseMatch(matches), MatchChoice::AskUser);
}

}  // namespace
}  // namespace velomar::test

namespace velomar::test {
namespace {

// Level 6 replies are UTF-8 and pass as they are; a server that answers at a
// lower level sends ISO 8859-1, which is read as such rather than passed on
// as broken UTF-8.
TEST(ReplyText, Utf8PassesAndLatin1IsConverted)
{
    // Each case pairs a reply with the UTF-8 text expected from it. When any sequence is not valid
    // UTF-8, the whole reply is read as Latin-1, so each byte from 0x80 becomes two bytes; for
    // example \xDC becomes \xC3\x9C and \xC3 becomes \xC3\x83.
    const struct {
        std::string reply;
        std::string utf8;
    } cases[] = {
        {"DTITLE=\xC3\x9C" "ber / \xE7\x99\xBD\xE9\xB3\xA5", "DTITLE=\xC3\x9C" "ber / \xE7\x99\xBD\xE9\xB3\xA5"},
        {"DTITLE=\xDC" "ber Alles", "DTITLE=\xC3\x9C" "ber Alles"},
        {"caf\xE9 \xC3", "caf\xC3\xA9 \xC3\x83"},               // a cut-off sequence: the whole reply is Latin-1
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},           // a surrogate is no UTF-8
        {"\xF0\x9F\x8E\xB5 ok", "\xF0\x9F\x8E\xB5 ok"},         // four bytes
        {"", ""},
    };
    for (const auto& [reply, utf8] : cases) {
        // Printing the input reply makes a failing case easy to find.
        EXPECT_EQ(platform::Utf8OrLatin1(reply), utf8) << reply;
    }
}

}  // namespace
}  // namespace velomar::test
