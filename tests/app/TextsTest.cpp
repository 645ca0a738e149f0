/*
 * Tests how texts come from the selected language file: string lookup with fallback to built-in
 * texts, printf-like formatting, escapes per kind of section, length cuts, the table of offered
 * languages and switching between them, captions and menu labels, and message boxes through a
 * presenter. The selected language is global, so the fixture writes language files into a
 * temporary folder and selects no file again when each test ends. Compile-time checks at the top
 * keep bare integers away from the text functions.
 */
#include "app/BuiltinStrings.h"
#include "app/LanguageFile.h"
#include "app/Languages.h"
#include "app/Localize.h"
#include "app/MessageBox.h"
#include "app/Texts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velomar::app {
namespace {

// The text functions take a name of TextIds.h; a bare number must not compile.
template <typename Number>
concept NamesString = requires(Number number) { LangString(number); };
template <typename Number>
concept NamesFormat = requires(Number number) { LangFormat(number, {}); };
template <typename Number>
concept NamesMessageBox =
    requires(Number number, MessageBoxPresenter& presenter) { LangMessageBox(presenter, number, {}); };
template <typename Number>
concept NamesBuiltinText = requires(Number number) { BuiltinText(number); };
static_assert(NamesString<TextId> && NamesFormat<TextId> && NamesMessageBox<TextId> && NamesBuiltinText<TextId>);
// int satisfies none of the concepts, so a plain integer cannot be passed where a TextId is
// expected; the tests below spell out TextId{500}.
static_assert(!NamesString<int> && !NamesFormat<int> && !NamesMessageBox<int> && !NamesBuiltinText<int>,
              "a bare message number must not reach a text function");

class TextsTest : public ::testing::Test {
protected:
    TextsTest()
    {
        paths_.programFolder = home_.Path();
        paths_.dataFolder = home_.Path();
        paths_.userDataFolder = home_.Path();
    }
    // Selecting empty paths after each test keeps a language file selected here from reaching
    // later tests.
    ~TextsTest() override { CurrentLanguage().Select({}, {}); }

    std::filesystem::path WriteLanguage(const std::string& name, const std::string& text)
    {
        const auto file = paths_.LanguageFolder() / name;
        test::WriteFile(file, text);
        return file;
    }

    test::TempFolder home_;
    platform::AppPaths paths_;
};

TEST_F(TextsTest, LanguageFileOverridesBuiltInTextsOnlyWhereItHasAValue)
{
    ASSERT_FALSE(BuiltinText(kTextWriteError).empty());
    ASSERT_FALSE(BuiltinText(kTextCannotOpenFile).empty());
    // Key 115 is the one kTextWriteError reads and 119 the one kTextCannotOpenFile reads, so one
    // entry is empty and the other overrides.
    const auto file = WriteLanguage("lang_tst.ini",
                                    "[General]\nLanguage=Test\n[STRINGS]\n115=\n119=Datei %s fehlt\n");
    SelectLanguageFile(file, paths_);

    EXPECT_EQ(LangString(kTextWriteError), BuiltinText(kTextWriteError)) << "an empty value yields the built-in text";
    EXPECT_EQ(LangString(kTextCannotOpenFile), "Datei %s fehlt");
    EXPECT_EQ(LangFormat(kTextCannotOpenFile, {"/a.mp3"}), "Datei /a.mp3 fehlt");
    // An identifier found nowhere gives an empty string.
    EXPECT_EQ(LangString(TextId{999999}), "");
}

TEST(FirstConversionType, IsTheLetterOfTheFirstRealConversion)
{
    struct Case {
        const char* format;
        char type;
    };
    // %% is skipped; flags, width, precision and the l modifier are passed over to reach the
    // letter; and a lone % at the end gives '\0' as if there were no conversion.
    for (const Case& c : {Case{"no conversion", '\0'}, Case{"100%% then %d", 'd'}, Case{"%-5.2s and %d", 's'},
                          Case{"drive %c:", 'c'}, Case{"%02ld", 'd'}, Case{"cut at the end %", '\0'}}) {
        EXPECT_EQ(FirstConversionType(c.format), c.type) << c.format;
    }
}

TEST_F(TextsTest, EscapesResolveByKindOfSection)
{
    const auto file = WriteLanguage("lang_tst.ini",
                                    "[STRINGS]\n500=one\\ntwo\\tcol\n"
                                    "[BurnNow_DIALOG]\n1011=one\\ntwo\\tcol\nTitle=Brennen\n");
    SelectLanguageFile(file, paths_);
    // In STRINGS both \n and \t become control characters; in a dialog section only \n does, and
    // \t stays as written. Section and key names match regardless of case.
    EXPECT_EQ(LangString(TextId{500}), "one\ntwo\tcol");
    EXPECT_EQ(LangText("BurnNow_DIALOG", "1011"), "one\ntwo\\tcol");
    EXPECT_EQ(LangText("burnnow_dialog", "TITLE"), "Brennen");
    EXPECT_EQ(LangText("BurnNow_DIALOG", "1013"), "");
}

TEST_F(TextsTest, ValuesAreCutAt1020Bytes)
{
    const auto file = WriteLanguage("lang_tst.ini", "[STRINGS]\n500=" + std::string(3000, 'x') + "\n");
    SelectLanguageFile(file, paths_);
    // A 3000-byte value is read back as exactly 1020 bytes.
    EXPECT_EQ(LangString(TextId{500}).size(), 1020U);
}

TEST_F(TextsTest, MissingLanguageFileFallsBackToBuiltInTexts)
{
    SelectLanguageFile(paths_.LanguageFolder() / "lang_xyz.ini", paths_);
    EXPECT_EQ(LangString(kTextWriteError), BuiltinText(kTextWriteError));
}

TEST_F(TextsTest, LanguageTableOffersNamedFilesExceptEnglishInListingOrder)
{
    WriteLanguage("lang_eng.ini", "[General]\nLanguage=Englisch\n");
    WriteLanguage("lang_deu.ini", "[General]\nLanguage=Deutsch\n");
    WriteLanguage("lang_fra.ini", "[General]\nLanguage=Fran\xC3\xA7\x61is\n");
    WriteLanguage("lang_nix.ini", "[General]\nLanguage=\n");
    WriteLanguage("lang_long.ini", "[General]\nLanguage=Too long a name\n");
    WriteLanguage("readme.txt", "[General]\nLanguage=Not a language\n");
    test::WriteFile(paths_.HelpFolder() / "lang_fra.html", "<html></html>");

    // The table follows directory listing order, which the filesystem decides, so the expected
    // order is taken from the same listing.
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(paths_.LanguageFolder())) {
        const auto name = entry.path().filename().string();
        if (name == "lang_deu.ini" || name == "lang_fra.ini") {
            listing.push_back(entry.path().stem().string());
        }
    }

    const auto table = BuildLanguageTable(paths_);
    // Only deu and fra are offered: English is left out, as are an empty name, a name judged too
    // long and readme.txt.
    ASSERT_EQ(table.size(), 2U);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Identifiers count up from 58000 in table order, and each title is the file's stem.
        EXPECT_EQ(table[i].commandId, 58000 + static_cast<int>(i));
        EXPECT_EQ(table[i].title, listing[i]);
    }
    const auto french = std::find_if(table.begin(), table.end(), [](const auto& e) { return e.title == "lang_fra"; });
    const auto german = std::find_if(table.begin(), table.end(), [](const auto& e) { return e.title == "lang_deu"; });
    EXPECT_EQ(french->displayName, "Fran\xC3\xA7\x61is");
    EXPECT_EQ(french->helpFile, paths_.HelpFolder() / "lang_fra.html");
    // French has its own help file; German has none and gets the English one.
    EXPECT_EQ(german->helpFile, EnglishHelpFile(paths_)) << "a missing help file falls back to English";
}

TEST_F(TextsTest, LanguageTableStopsAtTheLastCommandIdentifier)
{
    for (int i = 0; i < 130; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "lang_%03d.ini", i);
        WriteLanguage(name, "[General]\nLanguage=L" + std::to_string(i) + "\n");
    }
    const auto table = BuildLanguageTable(paths_);
    // 130 named files give only 121 entries, with identifiers 58000 through 58000 + 120 = 58120.
    ASSERT_EQ(table.size(), 121U);
    EXPECT_EQ(table.back().commandId, 58120);
}

TEST_F(TextsTest, SelectingEnglishRestoresTheEnglishFileWhateverItsDisplayName)
{
    WriteLanguage("lang_eng.ini", "[General]\nLanguage=Something Else\n");
    WriteLanguage("lang_deu.ini", "[General]\nLanguage=Deutsch\n[STRINGS]\n115=Fehler\n");
    const auto table = BuildLanguageTable(paths_);
    // lang_eng.ini is left out of the table even under another display name, so only German is
    // listed.
    ASSERT_EQ(table.size(), 1U);

    ASSERT_TRUE(SelectLanguage(58000, table, paths_));
    EXPECT_EQ(LangString(kTextWriteError), "Fehler");
    EXPECT_EQ(CurrentLanguage().LanguageFile(), paths_.LanguageFolder() / "lang_deu.ini");

    // The English command returns to the English language and help files, and since that file has
    // no STRINGS section the built-in texts come back.
    ASSERT_TRUE(SelectLanguage(kEnglishLanguageCommand, table, paths_));
    EXPECT_EQ(CurrentLanguage().LanguageFile(), EnglishLanguageFile(paths_));
    EXPECT_EQ(CurrentLanguage().HelpFile(), EnglishHelpFile(paths_));
    EXPECT_EQ(LangString(kTextWriteError), BuiltinText(kTextWriteError));

    // 58001 would be a second entry in a one-entry table and 12345 is no language command; neither
    // refusal changes the selected language.
    EXPECT_FALSE(SelectLanguage(58001, table, paths_)) << "no such entry";
    EXPECT_FALSE(SelectLanguage(12345, table, paths_));
    EXPECT_EQ(CurrentLanguage().LanguageFile(), EnglishLanguageFile(paths_));
}

TEST_F(TextsTest, StartupLanguageComesFromTheSettingsFile)
{
    const auto german = WriteLanguage("lang_deu.ini", "[STRINGS]\n115=Fehler\n");
    // The Language key of the MISC section names the file to select at startup.
    test::WriteFile(paths_.SettingsFile(), "[MISC]\nLanguage=" + german.string() + "\n");
    SelectStartupLanguage(paths_);
    EXPECT_EQ(LangString(kTextWriteError), "Fehler");
}

TEST_F(TextsTest, WindowsAndMenusFindTheirLabelsByIdentifierAndPosition)
{
    const auto file = WriteLanguage("lang_tst.ini",
                                    "[BurnNow_DIALOG]\nTitle=CD brennen\n1011=Bren\\nnen\n"
                                    "[MAIN_MENU]\nitem_01=&Datei\nitem_10=&Hilfe\n32815=&Englisch\n"
                                    "[POPUP_MENU]\n32771=Abspielen\n");
    SelectLanguageFile(file, paths_);
    EXPECT_EQ(LocalizedCaption("BurnNow_DIALOG"), "CD brennen");
    EXPECT_EQ(LocalizedControlLabel("BurnNow_DIALOG", 1011), "Bren\nnen");
    EXPECT_EQ(LocalizedControlLabel("BurnNow_DIALOG", 1013), "");
    // Menu bar positions count from 0 while keys count from item_01, so position 0 reads item_01
    // and 9 reads item_10; position 1 has no item_02 and gives an empty string.
    EXPECT_EQ(LocalizedMenuBarEntry(0), "&Datei");
    EXPECT_EQ(LocalizedMenuBarEntry(9), "&Hilfe");
    EXPECT_EQ(LocalizedMenuBarEntry(1), "");
    EXPECT_EQ(LocalizedMenuCommand(kMainMenuSection, 32815), "&Englisch");
    EXPECT_EQ(LocalizedMenuCommand(kPopupMenuSection, 32771), "Abspielen");
    EXPECT_EQ(LocalizedCaption("ERASE_DIALOG"), "");
}

// Records the text and style it is asked to show and always answers Yes, so a test can check what
// LangMessageBox passed on and returned.
struct RecordingPresenter final : MessageBoxPresenter {
    MessageAnswer Show(const std::string& text, const std::string&, MessageBoxStyle style) override
    {
        shown = text;
        shownStyle = style;
        return MessageAnswer::Yes;
    }
    std::string shown;
    MessageBoxStyle shownStyle;
};

TEST_F(TextsTest, MessageBoxShowsTheLocalizedTextAndReturnsTheAnswer)
{
    const auto file = WriteLanguage("lang_tst.ini", "[STRINGS]\n161=Trotzdem beenden?\n");
    SelectLanguageFile(file, paths_);
    RecordingPresenter presenter;
    // Key 161 is the one kTextStillBusy reads.
    const auto answer = LangMessageBox(presenter, kTextStillBusy, {MessageButtons::YesNo, MessageIcon::Question});
    EXPECT_EQ(answer, MessageAnswer::Yes);
    EXPECT_EQ(presenter.shown, "Trotzdem beenden?");
    EXPECT_EQ(presenter.shownStyle.icon, MessageIcon::Question);
}

struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, FormatsLikePrintfWithoutReadingMissingArguments)
{
    const auto& c = GetParam();
    std::string result;
    // FormatText takes a braced list, so the call is spelled out for each argument count; the
    // default branch covers three, the most any case uses.
    switch (c.args.size()) {
    case 0: result = FormatText(c.format, {}); break;
    case 1: result = FormatText(c.format, {c.args[0]}); break;
    case 2: result = FormatText(c.format, {c.args[0], c.args[1]}); break;
    default: result = FormatText(c.format, {c.args[0], c.args[1], c.args[2]}); break;
    }
    EXPECT_EQ(result, c.expected);
}

// %X prints upper-case hex, width and the minus flag pad as in printf, a missing argument prints
// nothing, a string under %d prints 0 and a number under %s prints its digits. %n, %p and %s each
// print the next argument as text, giving abc. 1.25 becomes 1.2 under %.1f, a trailing % stays as
// written, and %ld prints like %d.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    ::testing::Values(
        FormatCase{"Total Tracks:%d  Total Length: %02d:%02d", {std::int64_t{3}, std::int64_t{7}, std::int64_t{5}},
                   "Total Tracks:3  Total Length: 07:05"},
        FormatCase{"Can't open file %s.\n", {std::string_view("/x y.mp3")}, "Can't open file /x y.mp3.\n"},
        FormatCase{"DISC#%X", {std::int64_t{0x7a0b1c2d}}, "DISC#7A0B1C2D"},
        FormatCase{"%5s|%-4s|", {std::string_view("ab"), std::string_view("c")}, "   ab|c   |"},
        FormatCase{"100%% of %d", {std::int64_t{4}}, "100% of 4"},
        FormatCase{"%s and %s", {std::string_view("one")}, "one and "},
        FormatCase{"%d", {std::string_view("text")}, "0"},
        FormatCase{"%s", {std::int64_t{-12}}, "-12"},
        FormatCase{"%n%p%s", {std::string_view("a"), std::string_view("b"), std::string_view("c")}, "abc"},
        FormatCase{"%.1f dB", {1.25}, "1.2 dB"},
        FormatCase{"dangling %", {}, "dangling %"},
        FormatCase{"%ld kbit", {std::int64_t{128}}, "128 kbit"}));

TEST(FormatText, HugeWidthsAreHeldToALimit)
{
    // A width of 99999999 still yields at most 1024 bytes.
    EXPECT_LE(FormatText("%99999999d", {std::int64_t{1}}).size(), 1024U);
}

}  // namespace
}  // namespace velomar::app
