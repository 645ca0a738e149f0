/*
 * Checks how ProfileDocument reads settings text. Section and key names match without case and
 * ignore surrounding spaces. Values are trimmed and lose one pair of matching quotes, and a
 * missing key gives the default. Int reads an optional sign and leading digits and clamps to the
 * int range. String cuts to a buffer size without splitting a UTF-8 character. Sections and Keys
 * list names once, in file order, with their first spelling.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace velomar::platform {
namespace {

// A settings file as people edit it by hand: comments, odd spacing, quotes,
// a line without '=', a key before any section and a section that appears twice.
constexpr std::string_view kSettings =
    "Orphan=before any section\n"
    "; a comment = not a key\n"
    "[Misc]\n"
    "  Width  =  800  \n"
    "Name=\"Quoted Value\"\n"
    "Single='single'\n"
    "Mixed=\"not matched'\n"
    "Empty=\n"
    "Blank =   \n"
    "a line without an equals sign\n"
    "Path=C:\\Music\\a=b.mp3\n"
    "Number=-20\n"
    "Plus=+7\n"
    "Partial=12abc\n"
    "Word=abc\n"
    "Spaced=\" 42 \"\n"
    "QuotedNumber=\"42\"\n"
    "Huge=99999999999999999999\n"
    "Tiny=-99999999999999999999\n"
    "JustAbove=2147483648\n"
    "Lowest=-2147483648\n"
    "Sign=-\n"
    "[Other]\n"
    "Width=1\n"
    "[MISC]\n"
    "Width=999\n"
    "Late=from the second appearance\n";

// One String lookup: the section and key as asked, and the value expected when the default is
// "(default)".
struct StringCase {
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileStringRead : public testing::TestWithParam<StringCase> {};

TEST_P(ProfileStringRead, ReadsTheValueOrTheDefault)
{
    const auto document = ProfileDocument::Parse(kSettings);
    const auto& c = GetParam();
    EXPECT_EQ(document.String(c.section, c.key, "(default)"), c.expected);
}

// Orphan stands before any section, so no section name reaches it, not even the empty one. The
// comment line and the line without '=' define no key. The second [MISC] adds Late, yet Width
// stays 800, so a key's first value wins. Path splits at its first '=' only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileStringRead,
    testing::Values(StringCase{"Misc", "Width", "800"}, StringCase{"mIsC", "wIDTH", "800"},
                    StringCase{" Misc ", " Width ", "800"}, StringCase{"Misc", "Name", "Quoted Value"},
                    StringCase{"Misc", "Single", "single"}, StringCase{"Misc", "Mixed", "\"not matched'"},
                    StringCase{"Misc", "Empty", ""}, StringCase{"Misc", "Blank", ""},
                    StringCase{"Misc", "Path", "C:\\Music\\a=b.mp3"},
                    StringCase{"Misc", "Late", "from the second appearance"},
                    StringCase{"Other", "Width", "1"}, StringCase{"Misc", "Missing", "(default)"},
                    StringCase{"Nowhere", "Width", "(default)"}, StringCase{"", "Orphan", "(default)"},
                    StringCase{"Misc", "; a comment", "(default)"},
                    StringCase{"Misc", "a line without an equals sign", "(default)"}));

struct IntCase {
    const char* key;
    int expected;
};

class ProfileIntRead : public testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntRead, ReadsSignAndLeadingDigits)
{
    const auto document = ProfileDocument::Parse(kSettings);
    EXPECT_EQ(document.Int("MISC", GetParam().key, 12345), GetParam().expected);
}

// Missing and empty values give the default 12345, while a value without leading digits gives 0,
// as Word and Sign show. Quotes come off and spaces are skipped, so " 42 " reads 42. Out-of-range
// values clamp: 2147483648 becomes INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntRead,
                         testing::Values(IntCase{"Width", 800}, IntCase{"Number", -20}, IntCase{"Plus", 7},
                                         IntCase{"Partial", 12}, IntCase{"Word", 0}, IntCase{"Spaced", 42},
                                         IntCase{"QuotedNumber", 42}, IntCase{"Huge", INT_MAX},
                                         IntCase{"Tiny", INT_MIN}, IntCase{"JustAbove", INT_MAX},
                                         IntCase{"Lowest", INT_MIN}, IntCase{"Sign", 0},
                                         IntCase{"Empty", 12345}, IntCase{"Missing", 12345}));

TEST(ProfileRead, MissingFileReadsAsDefaults)
{
    const auto document = ProfileDocument::Load("/nonexistent/velomar/Velomar.ini");
    // A missing file is no failure: Load gives an empty document marked Complete, so every read
    // returns its default.
    EXPECT_TRUE(document.Complete());
    EXPECT_EQ(document.String("Misc", "Width", "dflt"), "dflt");
    EXPECT_EQ(document.Int("Misc", "Width", 7), 7);
    EXPECT_TRUE(document.Sections().empty());
    EXPECT_EQ(ReadProfileInt("/nonexistent/velomar/Velomar.ini", "Misc", "Width", -3), -3);
}

// A value, a buffer size in bytes, and what String returns for that pair.
struct CutCase {
    std::string value;
    std::size_t bufferSize;
    std::string expected;
};

class ProfileBufferCut : public testing::TestWithParam<CutCase> {};

// The value goes through the file and the default through the missing key:
// both are cut alike.
TEST_P(ProfileBufferCut, CutsToBufferLessOneAtACharacter)
{
    const auto& c = GetParam();
    const auto document = ProfileDocument::Parse("[S]\nk=" + c.value + "\n");
    // At most bufferSize - 1 bytes are kept, and a character that does not fit whole is dropped.
    // Size 5 allows four bytes: G, r and both bytes of ü. Size 4 would split ü, leaving Gr. With
    // the four-byte emoji, size 5 keeps only a and size 6 keeps it whole.
    EXPECT_EQ(document.String("S", "k", "", c.bufferSize), c.expected);
    EXPECT_EQ(document.String("S", "missing", c.value, c.bufferSize), c.expected);
}

// "Grüße": G r ü(2 bytes) ß(2 bytes) e; the emoji is four bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileBufferCut,
                         testing::Values(CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 0, ""},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 1, ""},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 2, "G"},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 4, "Gr"},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 5, "Gr\xC3\xBC"},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 6, "Gr\xC3\xBC"},
                                         CutCase{"Gr\xC3\xBC\xC3\x9F"
                                                 "e",
                                                 8,
                                                 "Gr\xC3\xBC\xC3\x9F"
                                                 "e"},
                                         CutCase{"a\xF0\x9F\x8E\xB5z", 3, "a"},
                                         CutCase{"a\xF0\x9F\x8E\xB5z", 5, "a"},
                                         CutCase{"a\xF0\x9F\x8E\xB5z", 6, "a\xF0\x9F\x8E\xB5"},
                                         // Not UTF-8: cut where the bytes stand, not shrunk away.
                                         CutCase{"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80"},
                                         CutCase{"ab\xC3", 3, "ab"}));

TEST(ProfileRead, ValueLongerThanAnyBufferIsCutNotLost)
{
    const std::string longValue(100000, 'x');
    const auto document = ProfileDocument::Parse("[S]\nk=" + longValue + "\n");
    // A buffer of 1024 keeps 1023 bytes, and a buffer one byte longer than the value returns it
    // whole, so nothing is lost in parsing.
    EXPECT_EQ(document.String("S", "k", "", 1024), std::string(1023, 'x'));
    EXPECT_EQ(document.String("S", "k", "", longValue.size() + 1), longValue);
}

TEST(ProfileRead, ListsSectionsAndKeysOnceInFileOrderWithFirstSpelling)
{
    const auto document = ProfileDocument::Parse(kSettings);
    // Misc and MISC are one section, listed once with the first spelling; Orphan belongs to no
    // section.
    EXPECT_EQ(document.Sections(), (std::vector<std::string>{"Misc", "Other"}));
    EXPECT_EQ(document.Keys("misc"),
              (std::vector<std::string>{"Width", "Name", "Single", "Mixed", "Empty", "Blank", "Path",
                                        "Number", "Plus", "Partial", "Word", "Spaced", "QuotedNumber", "Huge",
                                        "Tiny", "JustAbove", "Lowest", "Sign", "Late"}));
    // An unknown section has no keys, and HasKey is true for a key whose value is empty.
    EXPECT_TRUE(document.Keys("Nowhere").empty());
    EXPECT_TRUE(document.HasKey("MISC", "empty"));
    EXPECT_FALSE(document.HasKey("Misc", "Orphan"));
}

TEST(ProfileRead, ReadsCrLfAndByteOrderMark)
{
    // The byte order mark is dropped before the first section and the \r before each newline, so
    // Key reads "value" with no trailing space or \r.
    const auto document = ProfileDocument::Parse("\xEF\xBB\xBF[First]\r\nKey = value \r\nNumber=5\r\n");
    EXPECT_EQ(document.Sections(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(document.String("First", "Key", ""), "value");
    EXPECT_EQ(document.Int("First", "Number", 0), 5);
}

TEST(ProfileRead, BinaryAndBrokenLinesReadAsFarAsTheyMakeSense)
{
    using namespace std::string_literals;
    // [[x]] names the section [x, the name ending at the first ']'. [A, lacking its ']', adds no
    // section. A NUL inside a value is kept, and a key of bytes that are not UTF-8 is listed as it
    // stands.
    const auto document =
        ProfileDocument::Parse("\x01\x02\0\n[[x]]\n[A\n=no key\n[S]\nk=v\0w\n\xFF\xFE=\x80\n[S"s);
    EXPECT_EQ(document.Sections(), (std::vector<std::string>{"[x", "S"}));
    EXPECT_EQ(document.String("S", "k", ""), "v\0w"s);
    EXPECT_EQ(document.Keys("S"), (std::vector<std::string>{"k", "\xFF\xFE"}));
    // Empty text parses to a document with no sections.
    EXPECT_TRUE(ProfileDocument::Parse("").Sections().empty());
}

}  // namespace
}  // namespace velomar::platform
