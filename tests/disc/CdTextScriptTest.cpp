// CD-Text in any script: which character set a block takes, how each text
// stands on the disc, and the packs read back by a reader written here
// (CRCs, the size information's character code, double-byte flags and
// terminators, Shift-JIS decoded by the C library's iconv, not by ICU).
#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "IndependentCrc.h"
#include "disc/CdText.h"

namespace velomar::disc {
namespace {

struct ScriptCase {
    const char* title;
    CdTextCharacterCode code;
    const char* written;
};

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
        EXPECT_EQ(IsJapaneseText(c.title), c.code == CdTextCharacterCode::MsJis) << c.title;
        EXPECT_EQ(CdTextAsWritten(c.title, c.code), c.written) << c.title;
        EXPECT_EQ(EncodeCdText(c.title, c.code).replaced, 0U) << c.title;
    }
    // In a Japanese block, what Shift-JIS lacks is spelled in Latin letters too.
    EXPECT_EQ(CdTextAsWritten("Pr\u00E4ludium \u2013 \u6771\u4EAC", CdTextCharacterCode::MsJis),
              "Praludium - \u6771\u4EAC");
}

TEST(CdTextScript, ACutNeverSplitsATwoByteCharacter)
{
    const auto bytes = EncodeCdText("a\u6771\u4EAC", CdTextCharacterCode::MsJis).bytes;
    ASSERT_EQ(bytes.size(), 5U);
    EXPECT_EQ(CdTextCutLength(bytes, 2, CdTextCharacterCode::MsJis), 1U);
    EXPECT_EQ(CdTextCutLength(bytes, 3, CdTextCharacterCode::MsJis), 3U);
    EXPECT_EQ(CdTextCutLength(bytes, 4, CdTextCharacterCode::MsJis), 3U);
    EXPECT_EQ(CdTextCutLength(bytes, 9, CdTextCharacterCode::MsJis), 5U);
}

// What a CD-Text reader makes of the packs: each block's character code and
// the texts of each pack type, by track.
struct ReadBack {
    std::map<int, std::uint8_t> characterCodes;
    std::map<int, std::uint8_t> languages;
    std::map<std::pair<std::uint8_t, int>, std::string> texts;  // (type, track) of block 0, in UTF-8
    bool crcsHold = true;
    bool doubleByteFlags = true;  // set on exactly the title and name packs of MS-JIS blocks
};

std::string FromShiftJis(const std::string& bytes)
{
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        return "(no CP932 in iconv)";
    }
    std::string in = bytes;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(convert, &inAt, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    if (done == static_cast<std::size_t>(-1)) {
        return "(not Shift-JIS)";
    }
    out.resize(out.size() - outLeft);
    return out;
}

std::string FromLatin1(const std::string& bytes)
{
    std::string utf8;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            utf8.push_back(byte);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | value >> 6));
            utf8.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return utf8;
}

ReadBack ReadPacks(const std::vector<CdTextPack>& packs)
{
    ReadBack read;
    std::map<std::uint8_t, std::string> runs;
    std::map<std::uint8_t, int> firstTrack;
    std::map<std::uint8_t, bool> doubleByte;
    for (const CdTextPack& pack : packs) {
        const std::vector<std::uint8_t> head(pack.bytes.begin(), pack.bytes.begin() + 16);
        const auto crc = static_cast<std::uint16_t>(~test::BitwiseCrc16(head));
        read.crcsHold = read.crcsHold && pack.bytes[16] == (crc >> 8) && pack.bytes[17] == (crc & 0xFF);
        const int block = pack.bytes[3] >> 4 & 7;
        if (pack.Type() == 0x8F) {
            if (pack.Track() == 0) {
                read.characterCodes[block] = pack.bytes[4];
            } else if (pack.Track() == 2) {
                read.languages[block] = pack.bytes[static_cast<std::size_t>(4 + 4 + block)];
            }
            continue;
        }
        if (block != 0) {
            continue;
        }
        firstTrack.try_emplace(pack.Type(), pack.Track());
        doubleByte[pack.Type()] = (pack.bytes[3] & 0x80) != 0;
        runs[pack.Type()].append(pack.bytes.begin() + 4, pack.bytes.begin() + 16);
    }
    for (const auto& [type, run] : runs) {
        const bool twoBytes = doubleByte[type];
        const bool titleOrName = type >= 0x80 && type <= 0x85;
        read.doubleByteFlags = read.doubleByteFlags && twoBytes == (titleOrName && read.characterCodes[0] == 0x80);
        // Texts end at one zero byte, or at two for double-byte ones.
        int track = firstTrack[type];
        std::string text;
        for (std::size_t at = 0; at < run.size();) {
            const std::size_t width = twoBytes && at + 1 < run.size() && run[at] == 0 && run[at + 1] == 0 ? 2 : 1;
            if (run[at] == 0 && (!twoBytes || width == 2)) {
                read.texts[{type, track++}] = twoBytes ? FromShiftJis(text) : FromLatin1(text);
                text.clear();
                at += width;
                continue;
            }
            text.push_back(run[at]);
            ++at;
        }
    }
    return read;
}

std::string TextOf(const ReadBack& read, std::uint8_t type, int track)
{
    const auto found = read.texts.find({type, track});
    return found == read.texts.end() ? "(none)" : found->second;
}

TEST(CdTextScript, PacksReadBackAsWritten)
{
    for (const ScriptCase& c : Cases()) {
        CdText text(2);
        text.AddItem(0, 0, kPackTitle, c.title);
        text.AddItem(0, 0, kPackPerformer, "Orchestra");
        text.AddItem(1, 0, kPackTitle, c.title);
        text.AddItem(2, 0, kPackTitle, "Finale");
        text.AddItem(1, 0, kPackUpcIsrc, "JPX000000001");
        const CdTextEncoding encoding = text.Encode();
        EXPECT_EQ(encoding.characterCodes[0], c.code) << c.title;
        const ReadBack read = ReadPacks(encoding.packs);
        EXPECT_TRUE(read.crcsHold) << c.title;
        EXPECT_TRUE(read.doubleByteFlags) << c.title;
        EXPECT_EQ(read.characterCodes.at(0), static_cast<std::uint8_t>(c.code)) << c.title;
        EXPECT_EQ(read.languages.at(0), c.code == CdTextCharacterCode::MsJis ? 0x69 : 0x09) << c.title;
        EXPECT_EQ(TextOf(read, 0x80, 0), c.written) << c.title;
        EXPECT_EQ(TextOf(read, 0x80, 1), c.written) << c.title;
        EXPECT_EQ(TextOf(read, 0x80, 2), "Finale") << c.title;
        EXPECT_EQ(TextOf(read, 0x81, 0), "Orchestra") << c.title;
        EXPECT_EQ(TextOf(read, 0x8E, 1), "JPX000000001") << "codes stay single-byte: " << c.title;
    }
}

}  // namespace
}  // namespace velomar::disc
