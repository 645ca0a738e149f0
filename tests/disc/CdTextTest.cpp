/*
 * Tests the CD-Text encoder down to its bytes. Encode turns items added to a CdText per track,
 * block and pack type into 18-byte packs, each made of 16 bytes of header and payload sealed by a
 * CRC. It also builds subchannel blocks of 96 six-bit symbols that carry four packs each. Pack
 * rebuilds the expected packs with a CRC computed apart from the encoder, so a mismatch shows up
 * either in the layout or in the seal. Later tests cover refusals, UTF-8 to Latin-1 conversion, a
 * second language block, and shortening once the packs outgrow what one block can number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "IndependentCrc.h"
#include "disc/CdText.h"

namespace velomar::disc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A pack as the CD-Text rules lay it out, sealed with an independent CRC.
Bytes Pack(std::uint8_t type, std::uint8_t track, std::uint8_t sequence, std::uint8_t blockAndPosition,
           const std::string& payload)
{
    // A four-byte header comes first, then twelve payload bytes; a longer payload is cut to twelve
    // and a shorter one is padded with zeros.
    Bytes pack(16, 0);
    pack[0] = type;
    pack[1] = track;
    pack[2] = sequence;
    pack[3] = blockAndPosition;
    for (std::size_t i = 0; i < payload.size() && i < 12; ++i) {
        pack[4 + i] = static_cast<std::uint8_t>(payload[i]);
    }
    // The CRC over the sixteen bytes is stored inverted, high byte first, which brings the pack to
    // 18 bytes.
    const auto crc = static_cast<std::uint16_t>(~test::BitwiseCrc16(pack));
    pack.push_back(static_cast<std::uint8_t>(crc >> 8));
    pack.push_back(static_cast<std::uint8_t>(crc));
    return pack;
}

Bytes Bytes18(const CdTextPack& pack)
{
    return {pack.bytes.begin(), pack.bytes.end()};
}

// Built from ints so that zero bytes and bytes above 0x7F can stand inside a payload.
std::string Chars(std::initializer_list<int> bytes)
{
    std::string text;
    for (const int byte : bytes) {
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

CdText AlbumWithOneTrack()
{
    CdText text(1);
    text.AddItem(0, 0, kPackTitle, "ABC");
    text.AddItem(0, 0, kPackPerformer, "XY");
    text.AddItem(1, 0, kPackTitle, "T1");
    text.AddItem(1, 0, kPackPerformer, "P");
    return text;
}

TEST(CdText, AlbumAndOneTrackMakeFivePacks)
{
    const CdTextEncoding encoding = AlbumWithOneTrack().Encode();
    ASSERT_EQ(encoding.packs.size(), 5u);
    // Texts of one type run on from one track to the next inside a pack: "ABC" and its zero, then
    // track 1's "T1" and its zero, seven bytes in all.
    EXPECT_EQ(Bytes18(encoding.packs[0]), Pack(0x80, 0, 0, 0x00, Chars({'A', 'B', 'C', 0, 'T', '1', 0})));
    EXPECT_EQ(Bytes18(encoding.packs[1]), Pack(0x81, 0, 1, 0x00, Chars({'X', 'Y', 0, 'P', 0})));
    // size information: character code, tracks 1 to 1, one 0x80 and one 0x81
    // pack, three 0x8F packs, last sequence number 4, English
    EXPECT_EQ(Bytes18(encoding.packs[2]),
              Pack(0x8F, 0, 2, 0x00, Chars({0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(Bytes18(encoding.packs[3]),
              Pack(0x8F, 1, 3, 0x00, Chars({0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0})));
    EXPECT_EQ(Bytes18(encoding.packs[4]),
              Pack(0x8F, 2, 4, 0x00, Chars({0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0})));
    for (const CdTextPack& pack : encoding.packs) {
        EXPECT_TRUE(pack.CrcValid());
    }
    EXPECT_FALSE(encoding.shortened);
}

// Reassembles the packs from a block's 6-bit symbols.
std::vector<Bytes> PacksOfBlock(const CdTextSubchannelBlock& block)
{
    // Each group of four symbols gives 24 bits, which is three bytes, so the 96 symbols of a block
    // make 72 bytes: four packs of 18.
    Bytes bytes;
    for (std::size_t group = 0; group < 24; ++group) {
        unsigned bits = 0;
        for (std::size_t symbol = 0; symbol < 4; ++symbol) {
            EXPECT_LT(block[4 * group + symbol], 64);
            bits = bits << 6 | block[4 * group + symbol];
        }
        bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
        bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
        bytes.push_back(static_cast<std::uint8_t>(bits));
    }
    std::vector<Bytes> packs;
    for (std::size_t i = 0; i < 4; ++i) {
        packs.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(18 * i),
                           bytes.begin() + static_cast<std::ptrdiff_t>(18 * (i + 1)));
    }
    return packs;
}

TEST(CdText, FivePacksMakeFiveBlocksThatHoldEachPackFourTimes)
{
    const CdTextEncoding encoding = AlbumWithOneTrack().Encode();
    ASSERT_EQ(encoding.blocks.size(), 5u);
    std::vector<int> seen(5, 0);
    // Packs follow each other across block borders. Five packs in blocks of four repeat after
    // twenty slots, which is five blocks holding each pack four times.
    std::size_t next = 0;
    for (const CdTextSubchannelBlock& block : encoding.blocks) {
        for (const Bytes& pack : PacksOfBlock(block)) {
            EXPECT_EQ(pack, Bytes18(encoding.packs[next]));
            ++seen[next];
            next = (next + 1) % 5;
        }
    }
    EXPECT_EQ(seen, std::vector<int>(5, 4));
}

struct BlockCountCase {
    std::size_t titleLength;  // of the album title alone, with one track
    std::size_t packs;
    std::size_t blocks;
};

TEST(CdText, BlockCountMakesEveryPackAppearEquallyOften)
{
    // 12 characters a pack with the closing zero, plus three size packs
    const std::vector<BlockCountCase> cases{{11, 4, 1}, {50, 8, 2}, {23, 5, 5}, {35, 6, 3}, {47, 7, 7}};
    for (const BlockCountCase& c : cases) {
        CdText text(1);
        text.AddItem(0, 0, kPackTitle, std::string(c.titleLength, 'a'));
        const CdTextEncoding encoding = text.Encode();
        EXPECT_EQ(encoding.packs.size(), c.packs) << c.titleLength;
        EXPECT_EQ(encoding.blocks.size(), c.blocks) << c.titleLength;
        const std::vector<Bytes> lastBlock = PacksOfBlock(encoding.blocks.back());
        EXPECT_EQ(lastBlock.back(), Bytes18(encoding.packs.back())) << "the cycle ends with the last pack";
    }
}

TEST(CdText, LeadInRepeatsTheBlockCycleAcrossWrites)
{
    CdText text(1);
    text.AddItem(0, 0, kPackTitle, std::string(50, 'a'));  // 8 packs, 2 blocks
    const CdTextEncoding encoding = text.Encode();
    ASSERT_EQ(encoding.blocks.size(), 2u);
    // a lead-in of 5 sectors written as 3 sectors and then 2
    Bytes first(3 * 96 + 17, 0xEE);
    Bytes second(2 * 96, 0xEE);
    FillCdTextLeadIn(encoding.blocks, 0, first);
    FillCdTextLeadIn(encoding.blocks, 3, second);
    // Sector n of the lead-in gets block n modulo the block count, whichever write it falls in, so
    // the second write, starting at sector 3, begins with block 1.
    const std::vector<std::size_t> expected{0, 1, 0, 1, 0};
    for (std::size_t sector = 0; sector < 5; ++sector) {
        const Bytes& chunk = sector < 3 ? first : second;
        const std::size_t offset = (sector < 3 ? sector : sector - 3) * 96;
        const CdTextSubchannelBlock& block = encoding.blocks[expected[sector]];
        EXPECT_TRUE(
            std::equal(block.begin(), block.end(), chunk.begin() + static_cast<std::ptrdiff_t>(offset)))
            << "sector " << sector;
    }
    EXPECT_EQ(first.back(), 0x00);  // a part sector carries no block

    Bytes silent(96, 0xEE);
    // With no blocks, the sector is zeroed.
    FillCdTextLeadIn({}, 7, silent);
    EXPECT_EQ(silent, Bytes(96, 0x00));
}

TEST(CdText, LongTitleRunsOverPacksWithCappedCharacterPosition)
{
    CdText text(1);
    // With its zero the title is 31 bytes: two full packs and seven bytes, plus three size packs.
    // The position byte counts the characters already written of the text: 0, then 12, but 24 does
    // not fit and is held at 15.
    const std::string title = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    text.AddItem(0, 0, kPackTitle, title);
    const CdTextEncoding encoding = text.Encode();
    ASSERT_EQ(encoding.packs.size(), 6u);
    EXPECT_EQ(Bytes18(encoding.packs[0]), Pack(0x80, 0, 0, 0, title.substr(0, 12)));
    EXPECT_EQ(Bytes18(encoding.packs[1]), Pack(0x80, 0, 1, 12, title.substr(12, 12)));
    EXPECT_EQ(Bytes18(encoding.packs[2]), Pack(0x80, 0, 2, 15, title.substr(24) + '\0'));
}

TEST(CdText, PackEndingOneTextBeginsTheNextOrANewPackStartsAtTheTrack)
{
    CdText shared(1);
    shared.AddItem(0, 0, kPackTitle, "Album title13");  // 14 bytes with the zero
    shared.AddItem(1, 0, kPackTitle, "T1");
    // The album title's zero lands in the second pack. That pack keeps the album's track byte 0
    // and position 12, although track 1's text begins inside it. When the album text ends exactly
    // at a pack border, the next pack is numbered with track 1 and position 0.
    const CdTextEncoding sharedEncoding = shared.Encode();
    EXPECT_EQ(Bytes18(sharedEncoding.packs[1]), Pack(0x80, 0, 1, 12, Chars({'3', 0, 'T', '1', 0})));

    CdText exact(1);
    exact.AddItem(0, 0, kPackTitle, "Album title");  // 12 bytes with the zero
    exact.AddItem(1, 0, kPackTitle, "T1");
    const CdTextEncoding exactEncoding = exact.Encode();
    EXPECT_EQ(Bytes18(exactEncoding.packs[1]), Pack(0x80, 1, 1, 0, Chars({'T', '1', 0})));
}

TEST(CdText, TrackWithoutTitleRepeatsTheAlbumTitle)
{
    CdText text(3);
    text.AddItem(0, 0, kPackTitle, "Al");
    text.AddItem(1, 0, kPackTitle, "One");
    text.AddItem(3, 0, kPackTitle, "Tri");
    // Track 2 gets the album title "Al" again. The first pack then ends inside track 3's title, so
    // the second pack is numbered track 3, position 2, for the "Tr" already written.
    const CdTextEncoding encoding = text.Encode();
    EXPECT_EQ(Bytes18(encoding.packs[0]),
              Pack(0x80, 0, 0, 0, Chars({'A', 'l', 0, 'O', 'n', 'e', 0, 'A', 'l', 0, 'T', 'r'})));
    EXPECT_EQ(Bytes18(encoding.packs[1]), Pack(0x80, 3, 1, 2, Chars({'i', 0})));
}

// Without an album text a track that has none gets an empty one, so the
// texts after it stay on their tracks.
TEST(CdText, TrackWithoutTextAndNoAlbumTextGetsAnEmptyOne)
{
    CdText text(3);
    text.AddItem(1, 0, kPackPerformer, "A");
    text.AddItem(3, 0, kPackPerformer, "C");
    // Track 2 is written as a lone zero between "A" and "C". The first pack is numbered track 1
    // because nothing is written for the album.
    const CdTextEncoding encoding = text.Encode();
    EXPECT_EQ(Bytes18(encoding.packs[0]), Pack(0x81, 1, 0, 0, Chars({'A', 0, 0, 'C', 0})));
}

TEST(CdText, UpcIsrcWithoutDiscItemStartsWithAnEmptyDiscText)
{
    CdText text(1);
    text.AddItem(1, 0, kPackUpcIsrc, "USABC2400001");
    // The disc's empty text takes one byte, so eleven of the twelve ISRC characters fit in the
    // first pack, and the second pack starts at track 1, position 11.
    const CdTextEncoding encoding = text.Encode();
    EXPECT_EQ(Bytes18(encoding.packs[0]),
              Pack(0x8E, 0, 0, 0, Chars({0, 'U', 'S', 'A', 'B', 'C', '2', '4', '0', '0', '0', '0'})));
    EXPECT_EQ(Bytes18(encoding.packs[1]), Pack(0x8E, 1, 1, 11, Chars({'1', 0})));
}

TEST(CdText, ByteDataStartsANewPackEveryTwelveBytes)
{
    CdText text(1);
    Bytes genre(26, 0);
    genre[0] = 0x00;
    genre[1] = 0x0D;  // a genre code, then its text
    for (std::size_t i = 2; i < genre.size(); ++i) {
        genre[i] = static_cast<std::uint8_t>('a' + i);
    }
    ASSERT_TRUE(text.AddByteItem(0, kPackGenre, genre).added);
    const Bytes toc(24, 0x11);
    ASSERT_TRUE(text.AddByteItem(0, kPackSecondToc, toc).added);
    text.AddItem(0, 0, kPackTitle, "X");
    const CdTextEncoding encoding = text.Encode();
    // Nine packs: one title, three for the genre's 26 bytes, two for the second TOC's 24, and
    // three size packs. Types come out in ascending order, not in the order they were added.
    ASSERT_EQ(encoding.packs.size(), 1u + 3 + 2 + 3);
    EXPECT_EQ(encoding.packs[0].Type(), 0x80);
    const std::string genreText(genre.begin(), genre.end());
    EXPECT_EQ(Bytes18(encoding.packs[1]), Pack(0x87, 0, 1, 0, genreText.substr(0, 12)));
    // Positions count the genre's text after its two-byte code. Byte 12 is text position 10, and
    // byte 24, text position 22, is held at 15.
    EXPECT_EQ(Bytes18(encoding.packs[2]), Pack(0x87, 0, 2, 10, genreText.substr(12, 12)));
    EXPECT_EQ(Bytes18(encoding.packs[3]), Pack(0x87, 0, 3, 15, genreText.substr(24)));
    EXPECT_EQ(Bytes18(encoding.packs[4]), Pack(0x89, 0, 4, 0, std::string(12, '\x11')));
    // The second TOC's packs carry 0 and then 1 in the track byte and both keep position 0.
    EXPECT_EQ(Bytes18(encoding.packs[5]), Pack(0x89, 1, 5, 0, std::string(12, '\x11')));
    EXPECT_EQ(encoding.packs[6].Type(), 0x8F);
}

TEST(CdText, AllZeroPackHasCrcFFFF)
{
    CdTextPack pack;
    // An all-zero pack stores 0xFFFF because the stored CRC is the complement; flipping one
    // payload bit must then fail the check.
    pack.SealCrc();
    EXPECT_EQ(pack.StoredCrc(), 0xFFFF);
    EXPECT_TRUE(pack.CrcValid());
    pack.bytes[7] ^= 1;
    EXPECT_FALSE(pack.CrcValid());
}

TEST(CdText, ItemsForMissingTracksOrTypesAreRefusedWithADiagnostic)
{
    CdText text = AlbumWithOneTrack();
    // Each refusal below must leave the encoding as it was. The refused items are track 2 beyond
    // the one track, a negative track, block 8, the size-information and genre types given as
    // text, a title given as byte data, and a TOC one byte over the limit.
    const Bytes before = Bytes18(text.Encode().packs[0]);
    const CdTextAdded missing = text.AddItem(2, 0, kPackTitle, "nowhere");
    EXPECT_FALSE(missing.added);
    EXPECT_EQ(missing.diagnostic, "addCdTextItem: Track 2 is not available.");
    EXPECT_FALSE(text.AddItem(-1, 0, kPackTitle, "x").added);
    EXPECT_FALSE(text.AddItem(1, 8, kPackTitle, "x").added);
    EXPECT_FALSE(text.AddItem(1, 0, kPackSizeInformation, "x").added);
    EXPECT_FALSE(text.AddItem(1, 0, kPackGenre, "x").added);
    EXPECT_FALSE(text.AddByteItem(0, kPackTitle, Bytes(3, 1)).added);
    EXPECT_FALSE(text.AddByteItem(0, kPackToc, Bytes(CdText::kMaxByteItemLength + 1, 1)).added);
    EXPECT_EQ(Bytes18(text.Encode().packs[0]), before);
    EXPECT_EQ(text.Encode().packs.size(), 5u);
}

TEST(CdText, NoItemsMakeNoPacksAndNoBlocks)
{
    const CdTextEncoding encoding = CdText(5).Encode();
    EXPECT_TRUE(encoding.packs.empty());
    EXPECT_TRUE(encoding.blocks.empty());
}

TEST(CdText, LaterItemReplacesTheEarlierOne)
{
    CdText text(1);
    text.AddItem(0, 0, kPackTitle, "Old");
    text.AddItem(0, 0, kPackTitle, "New");
    // A second item for the same track, block and type replaces the first rather than adding a
    // text.
    EXPECT_EQ(Bytes18(text.Encode().packs[0]), Pack(0x80, 0, 0, 0, Chars({'N', 'e', 'w', 0})));
}

TEST(CdText, Utf8BecomesLatin1SpelledInLatinWhereNeededAndWhatCannotIsReported)
{
    CdText text(1);
    // A kanji beside a Latin-1 letter that Shift-JIS lacks is not Japanese.
    const CdTextAdded added = text.AddItem(0, 0, kPackTitle, "Caf\xC3\xA9 \xE6\x97\xA5\xFF");
    EXPECT_TRUE(added.added);
    EXPECT_EQ(added.replacedCharacters, 1u) << "only the byte that is no UTF-8";
    // The two-byte sequence becomes the Latin-1 byte 0xE9 and the kanji is spelled as "ri". Only
    // the invalid 0xFF becomes '?'.
    EXPECT_EQ(Bytes18(text.Encode().packs[0]),
              Pack(0x80, 0, 0, 0, Chars({'C', 'a', 'f', 0xE9, ' ', 'r', 'i', '?', 0})));
}

struct Latin1Case {
    std::string utf8;
    std::string latin1;
    std::size_t replaced;
};

TEST(CdText, Latin1ConversionOfAwkwardInput)
{
    const std::vector<Latin1Case> cases{
        {"plain", "plain", 0},
        {"\xC2\xA0\xC3\xBF", "\xA0\xFF", 0},  // the top of ISO 8859-1
        {"\xC4\x80", "A", 0},                 // U+0100, just beyond it, spelled in Latin-1
        {std::string("a\0b", 3), "a?b", 1},   // a zero would end the text
        {"\xC0\x80", "??", 2},                // overlong zero
        {"\xED\xA0\x80", "???", 3},           // a surrogate
        {"\xF0\x9F\x8E\xB5", "?", 1},         // outside the BMP
        {"\xE2\x82", "?", 1},                 // cut short: one character that is not there
        {"\x80x", "?x", 1},                   // lone continuation byte
    };
    for (const Latin1Case& c : cases) {
        CdText text(1);
        const CdTextAdded added = text.AddItem(0, 0, kPackTitle, c.utf8);
        // The count equals the number of '?' written. An overlong zero and a surrogate count once
        // per byte, while a four-byte character outside the BMP and a cut-short sequence each
        // count once.
        EXPECT_EQ(added.replacedCharacters, c.replaced) << c.latin1;
        EXPECT_EQ(Bytes18(text.Encode().packs[0]), Pack(0x80, 0, 0, 0, c.latin1 + '\0')) << c.latin1;
    }
}

TEST(CdText, SecondLanguageBlockKeepsItsOwnSequenceAndSizePacks)
{
    CdText text(1);
    text.SetLanguage(1, 0x08);
    text.AddItem(0, 0, kPackTitle, "EN");
    text.AddItem(0, 1, kPackTitle, "DE");
    const CdTextEncoding encoding = text.Encode();
    // Each block holds one title pack and its own three size packs, numbered from 0 again.
    ASSERT_EQ(encoding.packs.size(), 8u);
    const std::vector<int> blocks{0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<int> sequences{0, 1, 2, 3, 0, 1, 2, 3};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(encoding.packs[i].Block(), blocks[i]) << i;
        EXPECT_EQ(encoding.packs[i].Sequence(), sequences[i]) << i;
    }
    // every block's record names both blocks' last sequence numbers and languages
    for (const std::size_t recordEnd : {3u, 7u}) {
        // In each record, payload bytes 4 and 5 of the last pack give block 0's default 0x09 and
        // block 1's 0x08. Payload bytes 8 and 9 of the pack before it give each block's last
        // sequence number, 3.
        const auto payload = encoding.packs[recordEnd].Payload();
        EXPECT_EQ(payload[4], 0x09);
        EXPECT_EQ(payload[5], 0x08);
        const auto middle = encoding.packs[recordEnd - 1].Payload();
        EXPECT_EQ(middle[8], 3);
        EXPECT_EQ(middle[9], 3);
    }
}

CdText NinetyNineLongTracks(std::size_t length)
{
    CdText text(99);
    text.AddItem(0, 0, kPackTitle, std::string(length, 'A'));
    text.AddItem(0, 0, kPackPerformer, std::string(length, 'P'));
    for (int track = 1; track <= 99; ++track) {
        text.AddItem(track, 0, kPackTitle, std::string(length, static_cast<char>('a' + track % 26)));
        text.AddItem(track, 0, kPackPerformer, std::string(length, 'p'));
    }
    return text;
}

TEST(CdText, TextsBeyondWhatABlockCanNumberAreShortenedFromTheirEnds)
{
    const CdTextEncoding encoding = NinetyNineLongTracks(250).Encode();
    ASSERT_TRUE(encoding.shortened);
    // Sequence numbers run 0, 1, 2 and so on in pack order and must fit the one-byte sequence
    // field, so at most 256 packs are kept.
    ASSERT_LE(encoding.packs.size(), 256u);
    for (std::size_t i = 0; i < encoding.packs.size(); ++i) {
        EXPECT_EQ(encoding.packs[i].Sequence(), i);
        EXPECT_TRUE(encoding.packs[i].CrcValid());
    }
    // The size record's last sequence number must match the packs kept, not the packs the texts
    // would have needed.
    EXPECT_EQ(encoding.packs[encoding.packs.size() - 2].Payload()[8], encoding.packs.size() - 1);

    // Every text keeps its beginning, up to the reported length...
    const auto& first = encoding.packs[0];
    EXPECT_EQ(first.Payload()[0], 'A');
    EXPECT_GT(encoding.longestText, 0u);
    // ...and that length is the longest that fits.
    EXPECT_TRUE(NinetyNineLongTracks(encoding.longestText).Encode().packs.size() <= 256);
    EXPECT_FALSE(NinetyNineLongTracks(encoding.longestText).Encode().shortened);
    EXPECT_TRUE(NinetyNineLongTracks(encoding.longestText + 1).Encode().shortened);
}

TEST(CdText, TextsThatFitAreNotShortened)
{
    const CdTextEncoding encoding = NinetyNineLongTracks(5).Encode();
    EXPECT_FALSE(encoding.shortened);
    // 100 titles and 100 performers of 6 bytes: 50 packs each, then the size packs
    EXPECT_EQ(encoding.packs.size(), 103u);
}

}  // namespace
}  // namespace velomar::disc
