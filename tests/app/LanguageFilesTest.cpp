// The built-in string table and the language files shipped beside the
// program: a translation that drops a message, names one that does not exist,
// or changes a text's printf conversions shows wrong texts or formats the
// wrong arguments, so every shipped file is held to the table here.
#include "app/BuiltinStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::app {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kValueLimit = 1020;  // longer values are cut by the reader

// ---- A minimal reader of the shipped INI files -------------------------------

struct IniEntry {
    // Keys are trimmed but keep their case; Value compares them without regard to case.
    std::string key;
    std::string value;  // as written, escapes unresolved
};

struct IniFile {
    fs::path path;
    // The file's raw bytes, kept for the encoding checks.
    std::string bytes;
    // Entries keep their file order and their duplicates, so a key given twice shows up twice.
    std::map<std::string, std::vector<IniEntry>> sections;  // by lower-case name

    const std::vector<IniEntry>& Section(std::string_view name) const
    {
        // An unknown section yields this shared empty list, so callers can loop over it without
        // checking.
        static const std::vector<IniEntry> none;
        const auto found = sections.find(Lower(name));
        return found == sections.end() ? none : found->second;
    }

    std::string Value(std::string_view section, std::string_view key) const
    {
        // The first entry with the key wins; a missing key and an empty value both give an empty
        // string.
        for (const auto& entry : Section(section)) {
            if (Lower(entry.key) == Lower(key)) {
                return entry.value;
            }
        }
        return {};
    }

    static std::string Lower(std::string_view text)
    {
        // tolower gets each byte as unsigned char, since a negative char other than EOF is outside
        // its domain.
        std::string lower(text);
        std::ranges::transform(lower, lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower;
    }
};

std::string Trim(std::string_view text)
{
    // Only spaces, tabs and carriage returns count as blanks; the carriage return is included so
    // that CRLF files read like LF ones, as getline splits at the line feed only.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

IniFile ReadIni(const fs::path& path)
{
    IniFile file{path, {}, {}};
    // Binary mode keeps the bytes exactly as shipped, carriage returns and any byte order mark
    // included.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    file.bytes = contents.str();

    std::string section;
    std::istringstream lines(file.bytes);
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trim(raw);
        // A semicolon marks a comment only at the start of the trimmed line; one later in a value
        // stays part of that value.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = IniFile::Lower(line.substr(1, line.size() - 2));
            // An empty section is still recorded; pairs that come before the first header go under
            // the empty name.
            file.sections[section];
            continue;
        }
        const auto equals = line.find('=');
        // A line with neither brackets nor '=' is dropped; the value runs from the first '=', so
        // any later '=' stays in it.
        if (equals != std::string::npos) {
            file.sections[section].push_back({Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
        }
    }
    return file;
}

// The file's escapes: backslash-n is a line break, backslash-t a tab.
std::string ResolveEscapes(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Backslash-n between a and b gives a, a line break, b; backslash-x stays as two
        // characters, and a trailing backslash is kept.
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 't')) {
            text += value[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        } else {
            text += value[i];
        }
    }
    return text;
}

// How many bytes a UTF-8 sequence with this lead byte has; 0 for a byte that
// cannot lead one.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start sequences of two, three and four bytes;
    // 0xC3 shifted right by 5 is 6, so it leads two.
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 0;
}

bool IsUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(bytes[i]));
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Each following byte must be a continuation byte, 10xxxxxx; a sequence cut off by the
            // end of the file already fails the length check above.
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::vector<fs::path> ShippedLanguageFiles()
{
    std::vector<fs::path> files;
    // Only names of twelve characters that start with lang_ and end with .ini count, as in
    // lang_eng.ini: five, three and four characters.
    for (const auto& entry : fs::directory_iterator(fs::path(VELOMAR_SOURCE_ROOT) / "data" / "Language")) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 12 && name.starts_with("lang_") && name.ends_with(".ini")) {
            files.push_back(entry.path());
        }
    }
    // Sorting gives the tests a fixed order, as directory iteration has none.
    std::ranges::sort(files);
    return files;
}

// ---- printf conversions ------------------------------------------------------

// The conversions of a format in order, each as written ("%02d", "%s"); "%%"
// is a literal. A '%' that starts no valid conversion yields "%?" so that it
// never matches a real one.
std::vector<std::string> Conversions(std::string_view format)
{
    // Parsing follows the printf grammar of flags, then width, then an optional precision, then
    // length letters, then one type letter; "%-8.3lf" takes '-', 8, .3, l and f.
    constexpr std::string_view kFlags = "-+ #0";
    constexpr std::string_view kLengths = "hlLqjzt";
    constexpr std::string_view kTypes = "diouxXeEfFgGaAcspn";
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            // Skipping the second '%' keeps it from starting a conversion of its own.
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        const auto skip = [&](auto accepts) {
            while (end < format.size() && accepts(format[end])) {
                ++end;
            }
        };
        const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        skip([&](char c) { return kFlags.find(c) != std::string_view::npos; });
        skip([&](char c) { return digit(c) || c == '*'; });
        if (end < format.size() && format[end] == '.') {
            ++end;
            skip([&](char c) { return digit(c) || c == '*'; });
        }
        skip([&](char c) { return kLengths.find(c) != std::string_view::npos; });
        if (end < format.size() && kTypes.find(format[end]) != std::string_view::npos) {
            found.emplace_back(format.substr(i, end - i + 1));
            i = end;
        } else {
            // i is left at the '%', so the scan resumes on the next character: in "%y is", the y
            // is read as plain text.
            found.emplace_back("%?");
        }
    }
    return found;
}

TEST(ConversionsTest, FindsEachConversionAsWritten)
{
    struct Case {
        std::string_view format;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"plain text", {}},
        {"Total %d tracks, %02d:%02d:%2d", {"%d", "%02d", "%02d", "%2d"}},
        {"%s (%c:) %-8.3lf", {"%s", "%c", "%-8.3lf"}},
        {"100%% done, %X", {"%X"}},
        {"trailing %", {"%?"}},
        {"%y is no conversion", {"%?"}},
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(Conversions(format), expected) << format;
    }
}

// ---- The built-in table ------------------------------------------------------

TEST(BuiltinStringsTest, NumbersAscendAndEveryTextIsFound)
{
    const auto table = BuiltinStrings();
    ASSERT_FALSE(table.empty());
    // Strictly ascending numbers also rule out duplicates, and every entry must be found again
    // through BuiltinText.
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].number);
        EXPECT_FALSE(table[i].text.empty());
        if (i > 0) {
            EXPECT_LT(table[i - 1].number, table[i].number);
        }
        EXPECT_EQ(BuiltinText(table[i].number), table[i].text);
    }
}

TEST(BuiltinStringsTest, NumbersOutsideTheTableHaveNoText)
{
    const auto table = BuiltinStrings();
    // The extremes and the numbers just outside each end are probed, and below, the numbers just
    // inside each gap: 5 followed by 9 adds 6 and 8.
    std::vector<int> unknown = {INT_MIN, -1, 0, table.front().number - 1, table.back().number + 1, INT_MAX};
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].number - table[i - 1].number > 1) {
            unknown.push_back(table[i - 1].number + 1);
            unknown.push_back(table[i].number - 1);
        }
    }
    for (const int number : unknown) {
        EXPECT_EQ(BuiltinText(TextId{number}), "") << number;
    }
}

TEST(BuiltinStringsTest, TextsHoldResolvedEscapesAndWellFormedConversions)
{
    for (const auto& [number, text] : BuiltinStrings()) {
        SCOPED_TRACE(number);
        EXPECT_EQ(text.find('\\'), std::string_view::npos) << "an escape was left unresolved";
        const auto conversions = Conversions(text);
        // Every '%' must start a real conversion or be doubled.
        EXPECT_EQ(std::ranges::count(conversions, std::string("%?")), 0);
    }
}

// ---- The shipped language files ----------------------------------------------

// Every shipped file, read once for all the tests below.
const std::vector<IniFile>& Files()
{
    // The static is built on first use and shared by every test below, so the files are read once
    // per run.
    static const std::vector<IniFile> files = [] {
        std::vector<IniFile> read;
        for (const auto& path : ShippedLanguageFiles()) {
            read.push_back(ReadIni(path));
        }
        return read;
    }();
    return files;
}

const IniFile* File(std::string_view name)
{
    const auto found =
        std::ranges::find_if(Files(), [&](const IniFile& file) { return file.path.filename() == name; });
    // A file that is not shipped gives nullptr, which the tests check before using it.
    return found == Files().end() ? nullptr : &*found;
}

TEST(LanguageFilesTest, EnglishAndGermanAreShipped)
{
    EXPECT_NE(File("lang_eng.ini"), nullptr);
    EXPECT_NE(File("lang_deu.ini"), nullptr);
}

TEST(LanguageFilesTest, EveryFileIsUtf8WithoutByteOrderMarkAndNamesItsLanguage)
{
    for (const auto& file : Files()) {
        SCOPED_TRACE(file.path.filename().string());
        // These are the three bytes of the UTF-8 byte order mark.
        EXPECT_FALSE(file.bytes.starts_with("\xEF\xBB\xBF"));
        EXPECT_TRUE(IsUtf8(file.bytes));
        EXPECT_FALSE(file.Value("General", "Language").empty());
    }
}

TEST(LanguageFilesTest, StringKeysNameMessagesOfTheTableOnce)
{
    for (const auto& file : Files()) {
        // The set is kept per file, so the same number in two languages passes while a repeat
        // within one file fails; this works because ReadIni keeps duplicates.
        std::set<int> seen;
        for (const auto& [key, value] : file.Section("STRINGS")) {
            SCOPED_TRACE(file.path.filename().string() + " key " + key);
            int number = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
            // The whole key must parse as a decimal number; ASSERT ends this test at the first key
            // that does not.
            ASSERT_TRUE(error == std::errc() && end == key.data() + key.size()) << "not a message number";
            EXPECT_FALSE(BuiltinText(TextId{number}).empty()) << "no such message";
            EXPECT_TRUE(seen.insert(number).second) << "given twice";
        }
    }
}

TEST(LanguageFilesTest, ValuesReachTheProgramWhole)
{
    for (const auto& file : Files()) {
        // Section names appear lower-cased here, as ReadIni stores them.
        for (const auto& [section, entries] : file.sections) {
            for (const auto& [key, value] : entries) {
                SCOPED_TRACE(file.path.filename().string() + " [" + section + "] " + key);
                EXPECT_LE(value.size(), kValueLimit) << "the reader would cut it";
                const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
                EXPECT_FALSE(quoted) << "the reader would drop the quotes";
            }
        }
    }
}

TEST(LanguageFilesTest, TranslationsKeepTheConversionsOfTheEnglishText)
{
    for (const auto& file : Files()) {
        for (const auto& [key, value] : file.Section("STRINGS")) {
            SCOPED_TRACE(file.path.filename().string() + " key " + key);
            int number = 0;
            // A key that does not parse leaves number at 0 and is then compared with BuiltinText
            // of 0, which the table tests expect to be empty.
            std::from_chars(key.data(), key.data() + key.size(), number);
            // Escapes are resolved first, as the table holds resolved texts; the lists are
            // compared in order, so swapping "%s" and "%d" fails even with the same count.
            EXPECT_EQ(Conversions(ResolveEscapes(value)), Conversions(BuiltinText(TextId{number})));
        }
    }
}

TEST(LanguageFilesTest, GermanTranslatesEveryMessage)
{
    const IniFile* german = File("lang_deu.ini");
    ASSERT_NE(german, nullptr);
    for (const auto& [number, text] : BuiltinStrings()) {
        // Every number in the table needs a non-empty German value, and an empty value counts as
        // missing.
        EXPECT_FALSE(german->Value("STRINGS", std::to_string(number)).empty())
            << "message " << number << " \"" << text << "\" is not translated";
    }
}

}  // namespace
}  // namespace velomar::app
