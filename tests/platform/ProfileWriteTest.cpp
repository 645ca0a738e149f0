/*
 * Checks how ProfileDocument writes. Each test parses a text, changes it through Set, SetInt or
 * SetAll, and compares Text() byte for byte with a whole expected file. It then parses that text
 * again to see the value come back. The cases pin down several rules: sections and keys match
 * without regard to case, a key's first occurrence is replaced in place, and new keys and new
 * sections go to fixed places. CRLF line ends and a leading byte order mark are kept, and values
 * whose blanks or quotes would be lost are quoted. Line breaks and NULs become blanks, and the
 * text is left untouched for names that CanWrite refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace velomar::platform {
namespace {

// One edit: name becomes the test's name, before is the text parsed, section, key and value go to
// Set, and after is the exact text expected back, so a change to any other byte fails the case.
struct EditCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class ProfileEdit : public testing::TestWithParam<EditCase> {};

// Every other byte of the file stays as it was: the expected texts are whole files.
TEST_P(ProfileEdit, ChangesOnlyTheLineItMust)
{
    const auto& c = GetParam();
    auto document = ProfileDocument::Parse(c.before);
    document.Set(c.section, c.key, c.value);
    EXPECT_EQ(document.Text(), c.after);
    // Reading through a fresh Parse, with a default no case uses as a value, fails unless the
    // written line parses back to exactly the value given, quotes and blanks included.
    EXPECT_EQ(ProfileDocument::Parse(document.Text()).String(c.section, c.key, "(missing)"), c.value);
}

// Worked case: in the CRLF text, section misc and key WIDTH find [Misc] and Width = 800, so
// matching ignores case. The line keeps its indent, spelling and " = " and only the value changes,
// losing the trailing blank, while Width=1 under [Next] stays. An empty text gets LF line ends. A
// line without '=' such as stray line is no key, so New=3 goes before it. A text without a final
// line break gets one before the blank line and new section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEdit,
    testing::Values(
        EditCase{"CreatesFileText", "", "Misc", "Width", "800", "[Misc]\nWidth=800\n"},
        EditCase{
            "ReplacesInPlaceKeepingCommentsUnknownKeysAndCrLf",
            "; top\r\n[Misc]\r\n  Width = 800 \r\nUnknown=keep\r\nno equals\r\n\r\n[Next]\r\nWidth=1\r\n",
            "misc", "WIDTH", "1024",
            "; top\r\n[Misc]\r\n  Width = 1024\r\nUnknown=keep\r\nno equals\r\n\r\n[Next]\r\nWidth=1\r\n"},
        EditCase{"ReplacesAnEmptyValue", "[A]\nk=\nz=1\n", "A", "k", "v", "[A]\nk=v\nz=1\n"},
        EditCase{"AddsKeyAfterTheLastKeyBeforeBlanksAndComments",
                 "[A]\nx=1\nstray line\n\n; about B\n[B]\ny=2\n", "a", "New", "3",
                 "[A]\nx=1\nNew=3\nstray line\n\n; about B\n[B]\ny=2\n"},
        EditCase{"AddsKeyRightAfterTheHeaderOfAnEmptySection", "[A]\n\n[B]\n", "A", "k", "v",
                 "[A]\nk=v\n\n[B]\n"},
        EditCase{"AddsKeyAfterAHeaderThatEndsTheFile", "[A]\nx=1\n[B]", "B", "k", "v",
                 "[A]\nx=1\n[B]\nk=v\n"},
        EditCase{"AddsKeyInTheFirstAppearanceOfADuplicateSection", "[A]\nx=1\n[B]\n[a]\ny=2\n", "A", "z", "3",
                 "[A]\nx=1\nz=3\n[B]\n[a]\ny=2\n"},
        EditCase{"ReplacesTheFirstOccurrenceOfADuplicateKey", "[A]\nx=1\n[B]\n[a]\nx=2\n", "A", "X", "9",
                 "[A]\nx=9\n[B]\n[a]\nx=2\n"},
        EditCase{"AddsSectionAtTheEndAfterABlankLine", "[A]\nx=1", "New", "k", "v",
                 "[A]\nx=1\n\n[New]\nk=v\n"},
        EditCase{"AddsSectionWithoutDoublingABlankLine", "[A]\r\nx=1\r\n\r\n", "New", "k", "v",
                 "[A]\r\nx=1\r\n\r\n[New]\r\nk=v\r\n"},
        EditCase{"KeepsTheByteOrderMark", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "y", "2",
                 "\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\r\n"},
        EditCase{"QuotesAValueWhoseBlanksWouldBeLost", "[A]\n", "A", "k", " padded ",
                 "[A]\nk=\" padded \"\n"},
        EditCase{"QuotesAValueThatIsAlreadyQuoted", "[A]\n", "A", "k", "'q'", "[A]\nk=\"'q'\"\n"}),
    [](const testing::TestParamInfo<EditCase>& edit) { return std::string(edit.param.name); });

// Each CR and each LF in a value becomes one blank, so x=1 CRLF y=2 reads back as x=1, two blanks,
// y=2. The NUL becomes a blank too. The text stays three lines (header, Title, Other), and no
// [Evil] section nor x or y key appears.
TEST(ProfileWrite, LineBreaksInAValueCannotAddKeysOrSections)
{
    auto document = ProfileDocument::Parse("[Misc]\nTitle=old\n");
    document.Set("Misc", "Title", "a\n[Evil]\nx=1\r\ny=2");
    // Built with an explicit length of 10 so the NUL stays inside the string; a plain literal
    // would end at it.
    document.Set("Misc", "Other", std::string("nul\0inside", 10));

    const auto reread = ProfileDocument::Parse(document.Text());
    EXPECT_EQ(reread.Sections(), (std::vector<std::string>{"Misc"}));
    EXPECT_EQ(reread.Keys("Misc"), (std::vector<std::string>{"Title", "Other"}));
    EXPECT_EQ(reread.String("Misc", "Title", ""), "a [Evil] x=1  y=2");
    EXPECT_EQ(reread.String("Misc", "Other", ""), "nul inside");
    const auto text = document.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

// Line breaks in a section or key name turn into blanks the same way, giving one header and one
// key line; the test expects String to find the value under the original names, so lookup applies
// the same replacement.
TEST(ProfileWrite, LineBreaksInAKeyOrSectionBecomeBlanks)
{
    auto document = ProfileDocument::Parse("");
    document.Set("Misc\n[Evil", "Key\r\nx", "1");
    EXPECT_EQ(document.Text(), "[Misc [Evil]\nKey  x=1\n");
    EXPECT_EQ(ProfileDocument::Parse(document.Text()).String("Misc\n[Evil", "Key\r\nx", ""), "1");
}

struct UnwritableCase {
    const char* section;
    const char* key;
};

class ProfileUnwritable : public testing::TestWithParam<UnwritableCase> {};

// Each name must be refused by CanWrite, and Set must then change nothing, which the byte-for-byte
// comparison with before checks.
TEST_P(ProfileUnwritable, IsRefusedAndLeavesTheDocumentAlone)
{
    const std::string before = "[A]\nk=1\n";
    auto document = ProfileDocument::Parse(before);
    EXPECT_FALSE(ProfileDocument::CanWrite(GetParam().section, GetParam().key));
    document.Set(GetParam().section, GetParam().key, "v");
    EXPECT_EQ(document.Text(), before);
}

// Each would read back as another key, a section header or a comment.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileUnwritable,
                         testing::Values(UnwritableCase{"A", "k=x"}, UnwritableCase{"A", "[B]"},
                                         UnwritableCase{"A", " [B"}, UnwritableCase{"A", ";c"},
                                         UnwritableCase{"A", ""}, UnwritableCase{"A", " \r\n "},
                                         UnwritableCase{"", "k"}, UnwritableCase{"A]x", "k"}));

// Each value is written over the existing key k and as a new key, and both must read back
// unchanged: blanks at either end, quotes of either kind, a lone or unbalanced quote, '=', ';',
// '#' and a bracketed text are each something a reader could strip or misread.
TEST(ProfileWrite, ValuesReadBackAsGiven)
{
    // The last value is split into two literals so the letter after the final \x escape is not
    // read as one more hex digit of it.
    const std::vector<std::string> values = {"plain",
                                             "",
                                             " lead",
                                             "trail\t",
                                             "\"quoted\"",
                                             "'single'",
                                             "\"",
                                             "a=b=c",
                                             "x;y",
                                             "#hash",
                                             "[notsection]",
                                             "\"half",
                                             "Gr\xC3\xBC\xC3\x9F"
                                             "e"};
    auto document = ProfileDocument::Parse("[S]\nk=old\n");
    for (std::size_t i = 0; i < values.size(); ++i) {
        document.Set("S", "k", values[i]);
        document.Set("S", "new" + std::to_string(i), values[i]);
        const auto reread = ProfileDocument::Parse(document.Text());
        EXPECT_EQ(reread.String("S", "k", "(missing)"), values[i]);
        EXPECT_EQ(reread.String("S", "new" + std::to_string(i), "(missing)"), values[i]);
    }
    // At the end only k and one newN per value exist, so no replaced key gained a second line: the
    // size plus one.
    EXPECT_EQ(ProfileDocument::Parse(document.Text()).Keys("S").size(), values.size() + 1);
}

// SetInt under MISC is read back under Misc with a default of 1, which no value equals; each
// SetInt replaces the one line, so after INT_MIN the text holds that single key.
TEST(ProfileWrite, IntegersRoundTripToTheEnds)
{
    auto document = ProfileDocument::Parse("");
    for (const int value : {0, -20, 409600, INT_MAX, INT_MIN}) {
        document.SetInt("MISC", "MP3DecoderWatchDog", value);
        EXPECT_EQ(ProfileDocument::Parse(document.Text()).Int("Misc", "MP3DecoderWatchDog", 1), value);
    }
    EXPECT_EQ(document.Text(), "[MISC]\nMP3DecoderWatchDog=-2147483648\n");
}

// Many keys set at once leave the very text that setting them one by one
// leaves: existing keys replaced in place, new ones after the section's last
// key in the order given, a key given twice with its last value.
TEST(ProfileWrite, SettingManyKeysAtOnceEqualsSettingThemInTurn)
{
    // New and new name one key when case is ignored, so the last value c wins; bad=key holds '='
    // and is refused, so neither way adds it.
    const std::vector<ProfileEntry> entries = {
        {"x", "10"}, {"New", "a"}, {"y", "20"}, {"Other", "b"}, {"new", "c"}, {"bad=key", "d"}, {"z", "30"}};
    // Starting texts: none at all, A followed by a blank line and B, CRLF with A last, A without a
    // final line break, a lowercase [a] holding only a comment before [A], and no A section.
    for (const std::string before : {"", "[A]\nx=1\ny=2\n\n[B]\nx=3\n", "[B]\r\nk=1\r\n[A]\r\nz=0\r\n",
                                     "[A]\nx=1", "[a]\n; only a comment\n[A]\ny=2\n", "[B]\nx=1\n"}) {
        auto inTurn = ProfileDocument::Parse(before);
        for (const auto& entry : entries) {
            inTurn.Set("A", entry.key, entry.value);
        }
        auto atOnce = ProfileDocument::Parse(before);
        atOnce.SetAll("A", entries);
        EXPECT_EQ(atOnce.Text(), inTurn.Text()) << before;
        // Read straight from the edited document, without a re-parse, the key set twice holds its
        // last value.
        EXPECT_EQ(atOnce.String("A", "new", "(missing)"), "c") << before;
    }
}

}  // namespace
}  // namespace velomar::platform
