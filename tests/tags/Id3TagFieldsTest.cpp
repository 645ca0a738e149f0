/*
 * Tests reading and writing the six tag fields of MP3 files through ReadId3TagFields,
 * WriteId3TagFields and ChangedFields. Each test writes a file built from the TagFixtures helpers
 * into a temporary folder: no tag, ID3v1 only, an ID3v2.3 or ID3v2.4 tag, or both. It then reads
 * the file back through the code under test. Write tests also read it through mutagen and through
 * a raw parse of the trailing 128-byte ID3v1 block. The read table decides which tag wins when
 * both exist and how genre numbers map to names. The write tests hold that ID3v1 is always
 * written, that ID3v2 appears only where it was before, and that failures leave the bytes alone
 * and report a problem kind.
 */
#include "tags/Id3TagFields.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "TagFixtures.h"
#include "app/Texts.h"
#include "support/TempFolder.h"

namespace velomar::tags {
namespace {

using test::Encoding;
using test::FrameSpec;
using test::Id3v1Fields;
using test::Id3v1Tag;
using test::Id3v2Tag;
using test::LameAudio;
using test::ReadId3v1;
using test::ReadWithMutagen;
using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

// Genre 17 is the ID3v1 list number that the read table expects back as "Rock". The year has four
// characters because the ID3v1 year field is four bytes wide.
const Id3v1Fields kV1{"V1 Title", "V1 Artist", "V1 Album", "1999", "V1 comment", 17};

// The five kinds of file the table runs over.
enum class Kind { NoTag, Id3v1Only, Id3v23, Id3v24, Both };

// Builds a whole MP3 for a kind, with any ID3v2 tag before the encoded audio and any ID3v1 tag
// after it, where each sits in a real file.
std::string FileBytes(Kind kind)
{
    // The 2.3 frames mix Latin-1 and UTF-16 text and give the genre as a number followed by a
    // name.
    const std::vector<FrameSpec> v23 = {
        {"TIT2", "Caf\xC3\xA9 Title"},
        {"TPE1", "\xC3\x84rtist \xE2\x98\x83", Encoding::Utf16},
        {"TALB", "V2 Album"},
        {"TYER", "2003"},
        {"COMM", "V2 comment", Encoding::Latin1, ""},
        {"TCON", "(17)Rock"},
    };
    // The 2.4 frames hold two COMM frames, and only the one with an empty description is the
    // comment. The reader must skip the described one, as the expected "Four comment" shows.
    const std::vector<FrameSpec> v24 = {
        {"TIT2", "Title \xE2\x98\x83", Encoding::Utf8},
        {"TPE1", "Artist 4"},
        {"TALB", "Album 4", Encoding::Utf8},
        {"TDRC", "2004"},
        {"COMM", "iTunes data", Encoding::Latin1, "iTunNORM"},
        {"COMM", "Four comment", Encoding::Utf8, ""},
        {"TCON", "Chillout"},
    };
    switch (kind) {
        case Kind::NoTag:
            return LameAudio();
        case Kind::Id3v1Only:
            return LameAudio() + Id3v1Tag(kV1);
        case Kind::Id3v23:
            return Id3v2Tag(3, v23) + LameAudio();
        case Kind::Id3v24:
            return Id3v2Tag(4, v24) + LameAudio();
        case Kind::Both:
        default:
            // The ID3v2 tag has only a title; ID3v1 gives the rest.
            return Id3v2Tag(3, {{"TIT2", "Both Title"}}) + LameAudio() + Id3v1Tag(kV1);
    }
}

// Gives parameterized test names and failure labels; gtest accepts only letters, digits and
// underscores in these names, and each of these qualifies.
std::string KindName(Kind kind)
{
    switch (kind) {
        case Kind::NoTag:
            return "NoTag";
        case Kind::Id3v1Only:
            return "Id3v1Only";
        case Kind::Id3v23:
            return "Id3v23";
        case Kind::Id3v24:
            return "Id3v24";
        case Kind::Both:
        default:
            return "Both";
    }
}

// One row of the read table. The fields are compared whole with ==, so every field must match,
// including the ones expected empty.
struct ReadCase {
    const char* name;
    Kind kind;
    Id3TagFields fields;
};

class Id3TagReadTest : public ::testing::TestWithParam<ReadCase> {
protected:
    TempFolder folder_;
};

// gtest makes a new fixture for each case, so each case writes into its own temporary folder.
TEST_P(Id3TagReadTest, ReadsTheSixFields)
{
    const auto file = folder_ / "song.mp3";
    WriteFile(file, FileBytes(GetParam().kind));
    EXPECT_EQ(ReadId3TagFields(file), GetParam().fields);
}

// The Both row shows the merge: the title comes from ID3v2, and every field the ID3v2 tag lacks
// falls back to ID3v1. Genre byte 17 in ID3v1 and "(17)Rock" in ID3v2.3 both read as "Rock".
INSTANTIATE_TEST_SUITE_P(
    Files, Id3TagReadTest,
    ::testing::Values(
        ReadCase{"NoTag", Kind::NoTag, {}},
        ReadCase{"Id3v1Only",
                 Kind::Id3v1Only,
                 {"V1 Title", "V1 Artist", "V1 Album", "1999", "V1 comment", "Rock"}},
        ReadCase{
            "Id3v23",
            Kind::Id3v23,
            {"Caf\xC3\xA9 Title", "\xC3\x84rtist \xE2\x98\x83", "V2 Album", "2003", "V2 comment", "Rock"}},
        ReadCase{"Id3v24",
                 Kind::Id3v24,
                 {"Title \xE2\x98\x83", "Artist 4", "Album 4", "2004", "Four comment", "Chillout"}},
        ReadCase{"Both", Kind::Both, {"Both Title", "V1 Artist", "V1 Album", "1999", "V1 comment", "Rock"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// An empty file, 3000 bytes of 0xFF and a path that does not exist all give default fields rather
// than an error.
TEST(Id3TagReadTest, UnreadableFilesGiveEmptyFields)
{
    TempFolder folder;
    WriteFile(folder / "empty.mp3", "");
    WriteFile(folder / "garbage.mp3", std::string(3000, '\xFF'));
    EXPECT_EQ(ReadId3TagFields(folder / "empty.mp3"), Id3TagFields{});
    EXPECT_EQ(ReadId3TagFields(folder / "garbage.mp3"), Id3TagFields{});
    EXPECT_EQ(ReadId3TagFields(folder / "missing.mp3"), Id3TagFields{});
}

// The genre cases in both ID3v2 versions, and from ID3v1's number.
struct GenreFileCase {
    const char* name;
    // Raw TCON text written into the tag; field is the genre that ReadId3TagFields must give for
    // it.
    std::string tcon;
    const char* field;
};

// Crosses every genre case with ID3v2 versions 3 and 4, so both versions follow the same reading
// rules.
class Id3TagGenreTest : public ::testing::TestWithParam<std::tuple<GenreFileCase, int>> {};

TEST_P(Id3TagGenreTest, GenreFieldFollowsTheReadingRules)
{
    const auto& [genre, version] = GetParam();
    TempFolder folder;
    WriteFile(folder / "song.mp3", Id3v2Tag(version, {{"TCON", genre.tcon}}) + LameAudio());
    EXPECT_EQ(ReadId3TagFields(folder / "song.mp3").genre, genre.field);
}

// Number 12 and numbers off the list read as an empty genre, but a text after a number is kept, so
// "(12)Chillout" gives "Chillout".
INSTANTIATE_TEST_SUITE_P(
    Cases, Id3TagGenreTest,
    ::testing::Combine(::testing::Values(GenreFileCase{"Number", "(17)", "Rock"},
                                         GenreFileCase{"Other", "(12)", ""},
                                         GenreFileCase{"NumberAndName", "(17)Rock", "Rock"},
                                         GenreFileCase{"Name", "Rock", "Rock"},
                                         GenreFileCase{"OutOfList", "(200)", ""},
                                         GenreFileCase{"FreeText", "(12)Chillout", "Chillout"}),
                       ::testing::Values(3, 4)),
    [](const auto& testCase) {
        // Joins the case name and the version, e.g. "Number" + "V2" + "3" gives NumberV23.
        return std::string(std::get<0>(testCase.param).name) + "V2" +
               std::to_string(std::get<1>(testCase.param));
    });

// Writes each genre byte into an otherwise fixed ID3v1 tag, rewriting the same path on every pass.
// 17 and 125 are list names, while 12, 200 and 255 read as empty. The number is streamed into the
// message to tell the passes apart.
TEST(Id3TagGenreV1Test, Id3v1NumberReadsAsTheListName)
{
    TempFolder folder;
    for (const auto& [number, field] : std::vector<std::pair<int, std::string>>{
             {17, "Rock"}, {12, ""}, {125, "Dance Hall"}, {200, ""}, {255, ""}}) {
        auto fields = kV1;
        fields.genre = number;
        WriteFile(folder / "song.mp3", LameAudio() + Id3v1Tag(fields));
        EXPECT_EQ(ReadId3TagFields(folder / "song.mp3").genre, field) << number;
    }
}

// Writing, checked with mutagen and a reading of the ID3v1 bytes.
class Id3TagWriteTest : public ::testing::TestWithParam<Kind> {
protected:
    // Writes the kind's bytes to song.mp3 in this fixture's folder and returns the path.
    std::filesystem::path Make(Kind kind)
    {
        const auto file = folder_ / "song.mp3";
        WriteFile(file, FileBytes(kind));
        return file;
    }

    TempFolder folder_;
};

// Sets only title, artist and genre in the changes and leaves album, year and comment unset. It
// then checks the result through mutagen, the raw ID3v1 bytes and the reader.
TEST_P(Id3TagWriteTest, ChangedFieldsReachBothTagsAndTheVersionStays)
{
    const Kind kind = GetParam();
    const auto file = Make(kind);
    const auto before = ReadId3TagFields(file);
    // A mutagen version of 0 marks a file without ID3v2, and every branch below depends on it.
    const int versionBefore = ReadWithMutagen(file).version;

    Id3TagChanges changes;
    changes.title = "Neuer Titel \xE2\x9C\x93";
    changes.artist = "Band";
    changes.genre = "Chillout";
    ASSERT_EQ(WriteId3TagFields(file, changes), std::nullopt);

    const auto mutagen = ReadWithMutagen(file);
    EXPECT_EQ(mutagen.version, versionBefore) << "ID3v2 only where the file had it, in its version";
    if (versionBefore != 0) {
        EXPECT_EQ(mutagen.Text("TIT2"), "Neuer Titel \xE2\x9C\x93");
        EXPECT_NE(mutagen.frames.find("TIT2")->second.encoding, 0)
            << "a text beyond Latin-1 is written in Unicode";
        EXPECT_EQ(mutagen.Text("TPE1"), "Band");
        // A free-text genre is stored as number 12 plus the text, which the genre table reads back
        // as the text alone.
        EXPECT_EQ(mutagen.Text("TCON"), "(12)Chillout");
    }
    const auto v1 = ReadId3v1(file);
    ASSERT_TRUE(v1.has_value()) << "ID3v1 is always written";
    // ID3v1 holds Latin-1 only, so the title's last character, which is beyond Latin-1, comes back
    // as '?'.
    EXPECT_EQ(v1->title, "Neuer Titel ?");
    EXPECT_EQ(v1->artist, "Band");
    // ID3v1 gets 12 for a genre name that is not in the list.
    EXPECT_EQ(v1->genre, 12);
    // Fields not changed keep their values.
    EXPECT_EQ(v1->album, before.album);
    EXPECT_EQ(v1->year, before.year);

    // Without ID3v2 the fields are what ID3v1 can hold: Latin-1, and a
    // genre of the list (a free text becomes "Other", which shows empty).
    auto expected = before;
    // Reading prefers ID3v2, so the Unicode title and the free genre survive only when the file
    // had an ID3v2 tag. Without one, the reader returns the ID3v1 forms.
    expected.title = versionBefore != 0 ? *changes.title : "Neuer Titel ?";
    expected.artist = *changes.artist;
    expected.genre = versionBefore != 0 ? *changes.genre : "";
    EXPECT_EQ(ReadId3TagFields(file), expected);
}

// KindName gives names such as Files/Id3TagWriteTest.Id3v23 for each kind.
INSTANTIATE_TEST_SUITE_P(Files, Id3TagWriteTest,
                         ::testing::Values(Kind::NoTag, Kind::Id3v1Only, Kind::Id3v23, Kind::Id3v24,
                                           Kind::Both),
                         [](const auto& testCase) { return KindName(testCase.param); });

// A genre given in the form TCON holds it, "(17)Rock", is the list's genre
// 17: ID3v1 gets its number, ID3v2 the form once, not numbered again.
TEST(Id3TagWriteDetailTest, AGenreInTheNumberedFormIsTheListsGenre)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    // Runs on an ID3v1-only file and then on an ID3v2.3 file, rewriting the same path each time.
    for (const Kind kind : {Kind::Id3v1Only, Kind::Id3v23}) {
        WriteFile(file, FileBytes(kind));
        Id3TagChanges changes;
        changes.genre = "(17)Rock";
        ASSERT_EQ(WriteId3TagFields(file, changes), std::nullopt) << KindName(kind);
        const auto v1 = ReadId3v1(file);
        ASSERT_TRUE(v1.has_value());
        EXPECT_EQ(v1->genre, 17) << KindName(kind);
        EXPECT_EQ(ReadId3TagFields(file).genre, "Rock") << KindName(kind);
        if (kind == Kind::Id3v23) {
            EXPECT_EQ(ReadWithMutagen(file).Text("TCON"), "(17)Rock");
        }
    }
}

// Only artist and year change. Every other frame must keep its text, and TPE1 must keep ID3v2
// encoding byte 1, UTF-16 with a byte order mark, which is how the fixture wrote it.
TEST(Id3TagWriteDetailTest, UnicodeFramesStayUnicodeAndOthersAreLeftAsTheyWere)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    WriteFile(file, FileBytes(Kind::Id3v23));
    Id3TagChanges changes;
    changes.artist = "Plain";  // Latin-1 would do, but the frame was UTF-16
    changes.year = "2010";
    ASSERT_EQ(WriteId3TagFields(file, changes), std::nullopt);

    const auto mutagen = ReadWithMutagen(file);
    EXPECT_EQ(mutagen.version, 3);
    ASSERT_TRUE(mutagen.Text("TPE1"));
    EXPECT_EQ(mutagen.frames.find("TPE1")->second.encoding, 1);
    EXPECT_EQ(mutagen.Text("TPE1"), "Plain");
    EXPECT_EQ(mutagen.Text("TYER"), "2010") << "a 2.3 tag keeps its year in TYER";
    EXPECT_EQ(mutagen.Text("TIT2"), "Caf\xC3\xA9 Title");
    EXPECT_EQ(mutagen.Text("TALB"), "V2 Album");
    EXPECT_EQ(mutagen.Text("COMM"), "V2 comment");
}

// An empty string is a change to empty, not an absent change. TCON is dropped, and of the two COMM
// frames only the one with an empty description goes.
TEST(Id3TagWriteDetailTest, EmptyValueRemovesTheFrame)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    WriteFile(file, FileBytes(Kind::Id3v24));
    Id3TagChanges changes;
    changes.genre = "";
    changes.comment = "";
    ASSERT_EQ(WriteId3TagFields(file, changes), std::nullopt);
    const auto mutagen = ReadWithMutagen(file);
    EXPECT_EQ(mutagen.frames.count("TCON"), 0U);
    ASSERT_EQ(mutagen.frames.count("COMM"), 1U) << "only the comment goes, not a player's described frame";
    EXPECT_EQ(mutagen.frames.find("COMM")->second.description, "iTunNORM");
    // With no genre left, ID3v1 gets 255.
    EXPECT_EQ(ReadId3v1(file)->genre, 255);
}

// Builds a UTF-8 comment of over 3000 bytes, far past ID3v1's 30-byte comment field, and changes
// only the title. The comment must still come back whole from both mutagen and the reader.
TEST(Id3TagWriteDetailTest, LongUneditedCommentSurvives)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    std::string comment;
    // Each line is numbered by the comment's length before it, so the lines differ; the loop stops
    // once 3000 bytes are reached.
    while (comment.size() < 3000) {
        comment += "line " + std::to_string(comment.size()) + " \xC3\xA9\n";
    }
    WriteFile(file, Id3v2Tag(4, {{"TIT2", "Old"}, {"COMM", comment, Encoding::Utf8, ""}}) + LameAudio());
    const auto before = ReadId3TagFields(file);
    ASSERT_EQ(before.comment, comment) << "the sheet shows the whole comment";

    auto after = before;
    after.title = "New";
    // ChangedFields compares the two field sets, so only the title ends up in the changes.
    ASSERT_EQ(WriteId3TagFields(file, ChangedFields(before, after)), std::nullopt);
    EXPECT_EQ(ReadWithMutagen(file).Text("COMM"), comment);
    EXPECT_EQ(ReadId3TagFields(file).comment, comment);
}

// ChangedFields of equal fields is empty, and writing it must leave every byte of the file as it
// was.
TEST(Id3TagWriteDetailTest, NothingChangedWritesNothing)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    WriteFile(file, FileBytes(Kind::Id3v23));
    const auto bytes = ReadFile(file);
    const auto fields = ReadId3TagFields(file);
    EXPECT_TRUE(ChangedFields(fields, fields).Empty());
    ASSERT_EQ(WriteId3TagFields(file, ChangedFields(fields, fields)), std::nullopt);
    EXPECT_EQ(ReadFile(file), bytes);
}

// The 0640 mode set before the write must survive, and the folder must hold only the one file
// afterwards.
TEST(Id3TagWriteDetailTest, ReplacedFileKeepsItsMode)
{
    TempFolder folder;
    const auto file = folder / "song.mp3";
    WriteFile(file, FileBytes(Kind::Id3v24));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    Id3TagChanges changes;
    changes.album = "Other Album";
    ASSERT_EQ(WriteId3TagFields(file, changes), std::nullopt);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no file left beside it";
}

// Covers three failures: a read-only file gives ReadOnly, 4000 bytes of 'x' give NotMpeg, and a
// missing path gives Unreadable. In the first two the bytes must be unchanged.
TEST(Id3TagWriteDetailTest, FailuresLeaveTheFileAndSayWhy)
{
    TempFolder folder;
    Id3TagChanges changes;
    changes.title = "New";

    const auto readOnly = folder / "read-only.mp3";
    WriteFile(readOnly, FileBytes(Kind::Id3v23));
    const auto bytes = ReadFile(readOnly);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const auto refused = WriteId3TagFields(readOnly, changes);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->problem, TagWriteProblem::ReadOnly);
    EXPECT_EQ(ReadFile(readOnly), bytes);
    const auto text = TagWriteFailureText(*refused);
    // rfind with position 0 checks that the text starts with the localized error text, and the
    // file name must also appear in it.
    EXPECT_EQ(text.rfind(app::LangString(app::kTextTagWriteError), 0), 0U) << text;
    EXPECT_NE(text.find("read-only.mp3"), std::string::npos) << text;

    WriteFile(folder / "not.mp3", std::string(4000, 'x'));
    const auto notMpeg = WriteId3TagFields(folder / "not.mp3", changes);
    ASSERT_TRUE(notMpeg.has_value());
    EXPECT_EQ(notMpeg->problem, TagWriteProblem::NotMpeg);
    EXPECT_EQ(ReadFile(folder / "not.mp3"), std::string(4000, 'x'));

    const auto missing = WriteId3TagFields(folder / "missing.mp3", changes);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->problem, TagWriteProblem::Unreadable);
}

}  // namespace
}  // namespace velomar::tags
