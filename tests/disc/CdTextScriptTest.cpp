// CD-Text in any script: which character set a block takes, how each text
// stands on the disc, and the packs read back by the tests' own reader
// (support/CdTextPackReader: Shift-JIS decoded by iconv, not by ICU).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "disc/CdText.h"
#include "support/CdTextPackReader.h"

namespace velomar::disc {
namespace {

// One case: a title as given in UTF-8, the character code its block must take, and the text as it
// must stand on the disc once letters outside that code are spelled in Latin.
struct ScriptCase {
    const char* title;
    CdTextCharacterCode code;
    const char* written;
};

// Built once on the first call and shared by both loops below, so the two tests check the same
// titles.
const std::vector<ScriptCase>& Cases()
{
    static const std::vector<ScriptCase> cases{
        {"Tschaikowsky Ballette \u2013 \u00DCber Alles", CdTextCharacterCode::Latin1,
         "Tschaikowsky Ballette - \u00DCber Alles"},
        {"\u010Cajkovskij \u2013 \u041B\u0435\u0431\u0435\u0434\u0438\u043D\u043E\u0435 \u043E\u0437\u0435\u0440\u043E",
         CdTextCharacterCode::Latin1, "Cajkovskij - Lebedinoe ozero"},
        {"\u039B\u03AF\u03BC\u03BD\u03B7 \u03C4\u03C9\u03BD \u03BA\u03CD\u03BA\u03BD\u03C9\u03BD",
         CdTextCharacterCode::Latin1, "Limne ton kyknon"},
        {"\u767D\u9CE5\u306E\u6E56", CdTextCharacterCode::MsJis, "\u767D\u9CE5\u306E\u6E56"},  // kanji and kana
        {"\u30C1\u30E3\u30A4\u30B3\u30D5\u30B9\u30AD\u30FC", CdTextCharacterCode::MsJis,
         "\u30C1\u30E3\u30A4\u30B3\u30D5\u30B9\u30AD\u30FC"},  // katakana only
        {"\u6771\u4EAC", CdTextCharacterCode::MsJis, "\u6771\u4EAC"},  // kanji Shift-JIS writes
        {"\u5317\u4EAC\u6B22\u8FCE\u4F60", CdTextCharacterCode::Latin1, "bei jing huan ying ni"},  // Chinese
        {"\u010Cajkovskij \u2013 \u767D\u9CE5\u306E\u6E56", CdTextCharacterCode::MsJis,
         "Cajkovskij - \u767D\u9CE5\u306E\u6E56"},  // mixed
        {"Bach: Pr\u00E4ludium", CdTextCharacterCode::Latin1, "Bach: Pr\u00E4ludium"},
    };
    return cases;
}

TEST(CdTextScript, EachTextTakesTheCharactersItsReadersCanShow)
{
    for (const ScriptCase& c : Cases()) {
        // IsJapaneseText must choose Shift-JIS exactly for the cases whose expected code is MsJis.
        EXPECT_EQ(IsJapaneseText(c.title), c.code == CdTextCharacterCode::MsJis) << c.title;
        EXPECT_EQ(CdTextAsWritten(c.title, c.code), c.written) << c.title;
        // Zero replacements: every character of these titles is either kept or spelled in Latin,
        // and none is lost to a placeholder.
        EXPECT_EQ(EncodeCdText(c.title, c.code).replaced, 0U) << c.title;
    }
    // In a Japanese block, what Shift-JIS lacks is spelled in Latin letters too.
    EXPECT_EQ(CdTextAsWritten("Pr\u00E4ludium \u2013 \u6771\u4EAC", CdTextCharacterCode::MsJis),
              "Praludium - \u6771\u4EAC");
}

TEST(CdTextScript, ACutNeverSplitsATwoByteCharacter)
{
    // The letter takes one byte and each kanji two, so the first kanji is bytes 1 to 2 and the
    // second is bytes 3 to 4. A cut of 2 falls inside the first kanji and drops back to 1, a cut
    // of 4 falls inside the second and drops to 3, and a cut of 9 lies beyond the end and gives
    // all 5.
    const auto bytes = EncodeCdText("a\u6771\u4EAC", CdTextCharacterCode::MsJis).bytes;
    ASSERT_EQ(bytes.size(), 5U);
    EXPECT_EQ(CdTextCutLength(bytes, 2, CdTextCharacterCode::MsJis), 1U);
    EXPECT_EQ(CdTextCutLength(bytes, 3, CdTextCharacterCode::MsJis), 3U);
    EXPECT_EQ(CdTextCutLength(bytes, 4, CdTextCharacterCode::MsJis), 3U);
    EXPECT_EQ(CdTextCutLength(bytes, 9, CdTextCharacterCode::MsJis), 5U);
}

TEST(CdTextScript, PacksReadBackAsWritten)
{
    for (const ScriptCase& c : Cases()) {
        // The album and track 1 share the same title, so both must read back. The ISRC must stay
        // single-byte even in a Japanese block.
        CdText text(2);
        text.AddItem(0, 0, kPackTitle, c.title);
        text.AddItem(0, 0, kPackPerformer, "Orchestra");
        text.AddItem(1, 0, kPackTitle, c.title);
        text.AddItem(2, 0, kPackTitle, "Finale");
        text.AddItem(1, 0, kPackUpcIsrc, "JPX000000001");
        const CdTextEncoding encoding = text.Encode();
        EXPECT_EQ(encoding.characterCodes[0], c.code) << c.title;
        std::vector<std::array<std::uint8_t, 18>> packs;
        for (const CdTextPack& pack : encoding.packs) {
            packs.push_back(pack.bytes);
        }
        const test::PackReading read = test::ReadPacks(packs);
        EXPECT_TRUE(read.crcsHold) << c.title;
        EXPECT_TRUE(read.doubleByteFlags) << c.title;
        EXPECT_EQ(read.characterCodes.at(0), static_cast<std::uint8_t>(c.code)) << c.title;
        // A Shift-JIS block must carry 0x69 and any other block 0x09, the same 0x09 that the size
        // packs in CdTextTest carry for English.
        EXPECT_EQ(read.languages.at(0), c.code == CdTextCharacterCode::MsJis ? 0x69 : 0x09) << c.title;
        // Type 0x80 holds titles and 0x81 performers; track 0 is the album.
        EXPECT_EQ(test::TextOf(read, 0x80, 0), c.written) << c.title;
        EXPECT_EQ(test::TextOf(read, 0x80, 1), c.written) << c.title;
        EXPECT_EQ(test::TextOf(read, 0x80, 2), "Finale") << c.title;
        EXPECT_EQ(test::TextOf(read, 0x81, 0), "Orchestra") << c.title;
        EXPECT_EQ(test::TextOf(read, 0x8E, 1), "JPX000000001") << "codes stay single-byte: " << c.title;
    }
}

}  // namespace
}  // namespace velomar::disc
