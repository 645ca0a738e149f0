/*
 * Collects CD-TEXT per track and block as UTF-8 and turns it into packs only in Encode. Each add
 * stores one item per track, block and pack type; Encode picks each block's character set from all
 * its titles and names, encodes the texts, packs every block that has a language in a fixed type
 * order, shortens texts by a binary search when a block holds too many packs, appends each block's
 * size packs and then seals the CRCs.
 */
#include "disc/CdText.h"

#include <algorithm>
#include <string>

#include "disc/CdTextPacker.h"
#include "disc/DiscModel.h"

namespace velomar::disc {
namespace {

// The order in which a block's packs are laid out.
constexpr std::array<std::uint8_t, 11> kPackOrder{0x80, 0x81, 0x82, 0x83, 0x84, 0x85,
                                                  0x86, 0x87, 0x88, 0x89, 0x8E};

// Bytes of a size record: byte 0 holds the block's character code, 4 plus a type's low nibble its
// pack count, and 20 and 28 plus the block number its last sequence number and its language.
constexpr std::size_t kSizeRecordBytes = 36;

bool IsTextType(std::uint8_t packType)
{
    return (packType >= 0x80 && packType <= 0x86) || packType == 0x8E;
}
bool IsByteType(std::uint8_t packType)
{
    return packType >= 0x87 && packType <= 0x89;
}
// Types that carry one entry per track as well as the disc's.
bool IsPerTrackType(std::uint8_t packType)
{
    // Types 0x86 to 0x89 are written once, for the disc only.
    return (packType >= 0x80 && packType <= 0x85) || packType == 0x8E;
}

// Titles and names take the block's character set; the disc's catalog
// number and the ISRCs are plain ASCII in every block.
bool TakesBlockCharacters(std::uint8_t packType)
{
    return packType >= kPackTitle && packType <= kPackMessage;
}

bool IsDoubleByte(const CdTextItem& item, CdTextCharacterCode code)
{
    return TakesBlockCharacters(item.packType) && code == CdTextCharacterCode::MsJis;
}

// A view into the item's bytes, valid only while the item lives unchanged.
std::string_view Utf8Of(const CdTextItem& item)
{
    return {reinterpret_cast<const char*>(item.data.data()), item.data.size()};
}

// The text cut to `longestText` bytes (never within a character), with its
// closing zero: two of them for double-byte text.
std::vector<std::uint8_t> CutText(const std::vector<std::uint8_t>& text, std::size_t longestText, bool doubleByte)
{
    const CdTextCharacterCode code = doubleByte ? CdTextCharacterCode::MsJis : CdTextCharacterCode::Latin1;
    const std::size_t kept = CdTextCutLength(text, longestText, code);
    // The zero terminator is added after cutting, so a text cut to n bytes takes n+1, or n+2 when
    // double-byte.
    std::vector<std::uint8_t> cut(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
    cut.insert(cut.end(), doubleByte ? 2 : 1, 0);
    return cut;
}

}  // namespace

// Only block 0 has a language from the start; the other blocks are packed only once SetLanguage
// gives them one.
CdText::CdText(int trackCount) : trackCount_(std::clamp(trackCount, 0, kMaxTracks))
{
    languages_[0] = kLanguageEnglish;
}

void CdText::SetLanguage(int block, std::optional<std::uint8_t> languageCode)
{
    // A block out of range is ignored without notice; an empty code drops the block from the
    // packs.
    if (block >= 0 && block < kCdTextBlockCount) {
        languages_[static_cast<std::size_t>(block)] = languageCode;
    }
}

CdTextAdded CdText::AddItem(int track, int block, std::uint8_t packType, std::string_view utf8Text)
{
    if (track < 0 || track > trackCount_) {
        return {false, 0, "addCdTextItem: Track " + std::to_string(track) + " is not available."};
    }
    if (block < 0 || block >= kCdTextBlockCount) {
        return {false, 0, "addCdTextItem: Block " + std::to_string(block) + " is not available."};
    }
    if (!IsTextType(packType) || (packType == kPackDiscIdentification && track != 0)) {
        return {false, 0,
                "addCdTextItem: Pack type " + std::to_string(packType) + " is not a text of this track."};
    }
    // This code serves only to count replaced characters for the caller; what is written later
    // follows the whole block's character set.
    const CdTextCharacterCode code = TakesBlockCharacters(packType) && IsJapaneseText(utf8Text)
                                         ? CdTextCharacterCode::MsJis
                                         : CdTextCharacterCode::Latin1;
    const std::size_t replaced = EncodeCdText(utf8Text, code).replaced;
    // Stored as UTF-8; encoding waits for Encode, since the block's character set can change with
    // later items.
    Store(CdTextItem{CdTextItem::Kind::Text, packType, track, block, {utf8Text.begin(), utf8Text.end()}});
    return {true, replaced, {}};
}

CdTextAdded CdText::AddByteItem(int block, std::uint8_t packType, std::span<const std::uint8_t> bytes)
{
    if (block < 0 || block >= kCdTextBlockCount) {
        return {false, 0, "addCdTextItem: Block " + std::to_string(block) + " is not available."};
    }
    if (!IsByteType(packType)) {
        return {false, 0, "addCdTextItem: Pack type " + std::to_string(packType) + " is not byte data."};
    }
    if (bytes.empty() || bytes.size() > kMaxByteItemLength) {
        return {false, 0,
                "addCdTextItem: Byte data of " + std::to_string(bytes.size()) + " bytes does not fit."};
    }
    // Byte items always belong to the disc, track 0.
    Store(CdTextItem{CdTextItem::Kind::Bytes, packType, 0, block, {bytes.begin(), bytes.end()}});
    return {true, 0, {}};
}

void CdText::Store(CdTextItem item)
{
    const auto same = std::find_if(items_.begin(), items_.end(), [&item](const CdTextItem& stored) {
        return stored.track == item.track && stored.block == item.block && stored.packType == item.packType;
    });
    // A repeated track, block and type replaces the earlier item in its place, so the last add
    // wins.
    if (same != items_.end()) {
        *same = std::move(item);
    } else {
        items_.push_back(std::move(item));
    }
}

const CdTextItem* CdText::Find(const std::vector<CdTextItem>& items, int track, int block, std::uint8_t packType)
{
    const auto found = std::find_if(items.begin(), items.end(), [&](const CdTextItem& item) {
        return item.track == track && item.block == block && item.packType == packType;
    });
    // A pointer into the given vector, valid until that vector changes.
    return found == items.end() ? nullptr : &*found;
}

CdTextCharacterCode CdText::CharacterCode(int block) const
{
    std::vector<std::string> texts;
    for (const CdTextItem& item : items_) {
        if (item.block == block && item.kind == CdTextItem::Kind::Text && TakesBlockCharacters(item.packType)) {
            texts.emplace_back(Utf8Of(item));
        }
    }
    // Chosen from all the block's texts together, so one added title can change how the others are
    // written.
    return CharacterCodeFor(texts);
}

std::string CdText::AsWritten(int track, int block, std::uint8_t packType) const
{
    const CdTextItem* item = Find(items_, track, block, packType);
    if (item == nullptr || item->kind != CdTextItem::Kind::Text) {
        // Missing items and byte items read as an empty text.
        return {};
    }
    const CdTextCharacterCode code = TakesBlockCharacters(packType) ? CharacterCode(block) : CdTextCharacterCode::Latin1;
    return CdTextAsWritten(Utf8Of(*item), code);
}

CdText AlbumCdText(std::string_view title, std::string_view performer, std::span<const CdTextTrackNames> tracks)
{
    // More than 99 tracks are clamped by the constructor; AddItem then refuses the later tracks,
    // and its results are not checked here.
    CdText text(static_cast<int>(tracks.size()));
    text.SetLanguage(0, kLanguageEnglish);
    text.AddItem(0, 0, kPackTitle, title);
    text.AddItem(0, 0, kPackPerformer, performer);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        text.AddItem(static_cast<int>(i + 1), 0, kPackTitle, tracks[i].title);
        text.AddItem(static_cast<int>(i + 1), 0, kPackPerformer, tracks[i].performer);
    }
    return text;
}

CdText::Encoded CdText::EncodeTexts() const
{
    Encoded encoded;
    for (int block = 0; block < kCdTextBlockCount; ++block) {
        encoded.codes[static_cast<std::size_t>(block)] = CharacterCode(block);
    }
    encoded.items = items_;
    for (CdTextItem& item : encoded.items) {
        if (item.kind == CdTextItem::Kind::Text) {
            const CdTextCharacterCode code = encoded.codes[static_cast<std::size_t>(item.block)];
            // Only titles and names of an MS-JIS block become double-byte; every other text is
            // encoded as Latin-1.
            item.data = EncodeCdText(Utf8Of(item), IsDoubleByte(item, code) ? code : CdTextCharacterCode::Latin1).bytes;
        }
    }
    return encoded;
}

CdTextEncoding CdText::Encode() const
{
    CdTextEncoding encoding;
    const Encoded encoded = EncodeTexts();
    encoding.characterCodes = encoded.codes;
    std::vector<BlockPacks> blocks = PackBlocks(encoded, LongestText(encoded));
    // Cutting happens only when some block would not fit with every text whole.
    if (!Fits(blocks)) {
        // Keep the longest texts that fit; every text keeps its beginning.
        std::size_t fitting = 0;
        std::size_t tooLong = LongestText(encoded);
        // fitting rises only to lengths that packed and tooLong falls to lengths that did not:
        // with a longest text of 40 bytes and 25 the most that fits, the middles 20, 30, 25, 27
        // and 26 end at fitting 25.
        while (tooLong - fitting > 1) {
            const std::size_t middle = fitting + (tooLong - fitting) / 2;
            if (Fits(PackBlocks(encoded, middle))) {
                fitting = middle;
            } else {
                tooLong = middle;
            }
        }
        blocks = PackBlocks(encoded, fitting);
        encoding.shortened = true;
        encoding.longestText = fitting;
    }
    encoding.packs = WithSizeInformation(std::move(blocks), encoded);
    // Sealed last, as WithSizeInformation rewrites the size packs' sequence bytes.
    for (CdTextPack& pack : encoding.packs) {
        pack.SealCrc();
    }
    encoding.blocks = CdTextSubchannelBlocks(encoding.packs);
    return encoding;
}

std::vector<CdText::BlockPacks> CdText::PackBlocks(const Encoded& encoded, std::size_t longestText) const
{
    std::vector<BlockPacks> blocks;
    for (int block = 0; block < kCdTextBlockCount; ++block) {
        // Blocks without a language are skipped whatever items they hold.
        if (!languages_[static_cast<std::size_t>(block)]) {
            continue;
        }
        CdTextPacker packer(block);
        for (const std::uint8_t packType : kPackOrder) {
            PackType(encoded, packType, block, longestText, packer);
        }
        // A block with a language but no items adds neither packs nor size packs.
        if (!packer.Packs().empty()) {
            blocks.push_back(BlockPacks{block, packer.Packs()});
        }
    }
    return blocks;
}

void CdText::PackType(const Encoded& encoded, std::uint8_t packType, int block, std::size_t longestText,
                      CdTextPacker& packer) const
{
    const auto& items = encoded.items;
    const bool doubleByte = TakesBlockCharacters(packType) &&
                            encoded.codes[static_cast<std::size_t>(block)] == CdTextCharacterCode::MsJis;
    // The terminator alone: one zero, or two for double-byte text.
    const std::vector<std::uint8_t> emptyText(doubleByte ? 2 : 1, 0);
    const CdTextItem* disc = Find(items, 0, block, packType);
    // Byte data is written whole, never cut, and ends the type.
    if (disc != nullptr && disc->kind == CdTextItem::Kind::Bytes) {
        packer.AddBytes(packType, disc->data);
        return;
    }
    if (disc != nullptr) {
        packer.AddText(packType, 0, CutText(disc->data, longestText, doubleByte), doubleByte);
    }
    if (!IsPerTrackType(packType)) {
        return;
    }
    bool anyTrack = false;
    for (int track = 1; track <= trackCount_; ++track) {
        anyTrack = anyTrack || Find(items, track, block, packType) != nullptr;
    }
    // Without any track entry, a per-track type writes only the disc's text, if there is one.
    if (!anyTrack) {
        return;
    }
    // Only this type gets an empty disc entry when the disc has none; for the others the first
    // track's text starts the type.
    if (packType == kPackUpcIsrc && disc == nullptr) {
        packer.AddText(packType, 0, emptyText, doubleByte);
    }
    for (int track = 1; track <= trackCount_; ++track) {
        const CdTextItem* own = Find(items, track, block, packType);
        // A track without its own text repeats the disc's, or has an empty
        // one, so that every later text still lands on its own track.
        const CdTextItem* item = own != nullptr ? own : disc;
        packer.AddText(packType, track, item != nullptr ? CutText(item->data, longestText, doubleByte) : emptyText,
                       doubleByte);
    }
}

bool CdText::Fits(const std::vector<BlockPacks>& blocks) const
{
    return std::all_of(blocks.begin(), blocks.end(), [](const BlockPacks& block) {
        // Each block counts separately, and its size packs count against the limit too.
        return block.packs.size() + kSizePacksPerBlock <= kMaxPacksPerBlock;
    });
}

std::size_t CdText::LongestText(const Encoded& encoded)
{
    std::size_t longest = 0;
    for (const CdTextItem& item : encoded.items) {
        if (item.kind == CdTextItem::Kind::Text) {
            // Measured in encoded bytes across all blocks; byte items are left out, as they are
            // never cut.
            longest = std::max(longest, item.data.size());
        }
    }
    return longest;
}

// Each block ends with three packs that give its character set and, for
// every block, its pack counts, its last sequence number and its language.
// A block written in MS-JIS is a Japanese one unless it was given another
// language than the English every block starts in.
std::vector<CdTextPack> CdText::WithSizeInformation(std::vector<BlockPacks> blocks, const Encoded& encoded) const
{
    // Values common to every block, filled before any record is built, since each record lists all
    // blocks.
    std::array<std::uint8_t, kSizeRecordBytes> shared{};
    shared[1] = 1;
    shared[2] = static_cast<std::uint8_t>(trackCount_);
    for (const BlockPacks& block : blocks) {
        const auto index = static_cast<std::size_t>(block.block);
        const bool japanese = encoded.codes[index] == CdTextCharacterCode::MsJis && languages_[index] == kLanguageEnglish;
        // The last sequence number: 40 packs plus 3 size packs give 42.
        shared[20 + index] = static_cast<std::uint8_t>(block.packs.size() + kSizePacksPerBlock - 1);
        // languages_[index] is set here, as PackBlocks yields only blocks with a language.
        shared[28 + index] = japanese ? kLanguageJapanese : *languages_[index];
    }
    std::vector<CdTextPack> packs;
    for (const BlockPacks& block : blocks) {
        std::array<std::uint8_t, kSizeRecordBytes> record = shared;
        record[0] = static_cast<std::uint8_t>(encoded.codes[static_cast<std::size_t>(block.block)]);
        for (const CdTextPack& pack : block.packs) {
            // The low nibble indexes the type: 0x80 counts in byte 4, 0x8E in byte 18.
            ++record[4 + (pack.Type() & 0x0FU)];
        }
        // The size packs count themselves under their own type.
        record[4 + (kPackSizeInformation & 0x0FU)] += kSizePacksPerBlock;
        CdTextPacker sizePacker(block.block);
        sizePacker.AddBytes(kPackSizeInformation, record);
        packs.insert(packs.end(), block.packs.begin(), block.packs.end());
        for (CdTextPack pack : sizePacker.Packs()) {
            // Size packs are renumbered to follow the block's own packs, adding its pack count to
            // the number each got from its own packer.
            pack.bytes[2] = static_cast<std::uint8_t>(block.packs.size() + pack.Sequence());
            packs.push_back(pack);
        }
    }
    return packs;
}

}  // namespace velomar::disc
