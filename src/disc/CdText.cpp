#include "disc/CdText.h"

#include <algorithm>

#include "disc/CdTextCharacters.h"
#include "disc/CdTextPacker.h"
#include "disc/DiscModel.h"

namespace velomar::disc {
namespace {

// The order in which a block's packs are laid out.
constexpr std::array<std::uint8_t, 11> kPackOrder{0x80, 0x81, 0x82, 0x83, 0x84, 0x85,
                                                  0x86, 0x87, 0x88, 0x89, 0x8E};

constexpr std::size_t kSizeRecordBytes = 36;
constexpr std::uint8_t kCharacterCodeLatin1 = 0x00;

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
    return (packType >= 0x80 && packType <= 0x85) || packType == 0x8E;
}

std::vector<std::uint8_t> CutText(const std::vector<std::uint8_t>& textWithZero, std::size_t longestText)
{
    const std::size_t kept = std::min(textWithZero.size() - 1, longestText);
    std::vector<std::uint8_t> cut(textWithZero.begin(),
                                  textWithZero.begin() + static_cast<std::ptrdiff_t>(kept));
    cut.push_back(0);
    return cut;
}

}  // namespace

CdText::CdText(int trackCount) : trackCount_(std::clamp(trackCount, 0, kMaxTracks))
{
    languages_[0] = kLanguageEnglish;
}

void CdText::SetLanguage(int block, std::optional<std::uint8_t> languageCode)
{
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
    Latin1Text text = ToLatin1(utf8Text);
    text.bytes.push_back(0);
    Store(CdTextItem{CdTextItem::Kind::Text, packType, track, block, std::move(text.bytes)});
    return {true, text.replaced, {}};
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
    Store(CdTextItem{CdTextItem::Kind::Bytes, packType, 0, block, {bytes.begin(), bytes.end()}});
    return {true, 0, {}};
}

void CdText::Store(CdTextItem item)
{
    const auto same = std::find_if(items_.begin(), items_.end(), [&item](const CdTextItem& stored) {
        return stored.track == item.track && stored.block == item.block && stored.packType == item.packType;
    });
    if (same != items_.end()) {
        *same = std::move(item);
    } else {
        items_.push_back(std::move(item));
    }
}

const CdTextItem* CdText::Find(int track, int block, std::uint8_t packType) const
{
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const CdTextItem& item) {
        return item.track == track && item.block == block && item.packType == packType;
    });
    return found == items_.end() ? nullptr : &*found;
}

CdTextEncoding CdText::Encode() const
{
    CdTextEncoding encoding;
    std::vector<BlockPacks> blocks = PackBlocks(LongestText());
    if (!Fits(blocks)) {
        // Keep the longest texts that fit; every text keeps its beginning.
        std::size_t fitting = 0;
        std::size_t tooLong = LongestText();
        while (tooLong - fitting > 1) {
            const std::size_t middle = fitting + (tooLong - fitting) / 2;
            if (Fits(PackBlocks(middle))) {
                fitting = middle;
            } else {
                tooLong = middle;
            }
        }
        blocks = PackBlocks(fitting);
        encoding.shortened = true;
        encoding.longestText = fitting;
    }
    encoding.packs = WithSizeInformation(std::move(blocks));
    for (CdTextPack& pack : encoding.packs) {
        pack.SealCrc();
    }
    encoding.blocks = CdTextSubchannelBlocks(encoding.packs);
    return encoding;
}

std::vector<CdText::BlockPacks> CdText::PackBlocks(std::size_t longestText) const
{
    std::vector<BlockPacks> blocks;
    for (int block = 0; block < kCdTextBlockCount; ++block) {
        if (!languages_[static_cast<std::size_t>(block)]) {
            continue;
        }
        CdTextPacker packer(block);
        for (const std::uint8_t packType : kPackOrder) {
            PackType(packType, block, longestText, packer);
        }
        if (!packer.Packs().empty()) {
            blocks.push_back(BlockPacks{block, packer.Packs()});
        }
    }
    return blocks;
}

void CdText::PackType(std::uint8_t packType, int block, std::size_t longestText, CdTextPacker& packer) const
{
    static const std::vector<std::uint8_t> kEmptyText{0};
    const CdTextItem* disc = Find(0, block, packType);
    if (disc != nullptr && disc->kind == CdTextItem::Kind::Bytes) {
        packer.AddBytes(packType, disc->data);
        return;
    }
    if (disc != nullptr) {
        packer.AddText(packType, 0, CutText(disc->data, longestText));
    }
    if (!IsPerTrackType(packType)) {
        return;
    }
    bool anyTrack = false;
    for (int track = 1; track <= trackCount_; ++track) {
        anyTrack = anyTrack || Find(track, block, packType) != nullptr;
    }
    if (!anyTrack) {
        return;
    }
    if (packType == kPackUpcIsrc && disc == nullptr) {
        packer.AddText(packType, 0, kEmptyText);
    }
    for (int track = 1; track <= trackCount_; ++track) {
        const CdTextItem* own = Find(track, block, packType);
        // A track without its own text repeats the disc's, or has an empty
        // one, so that every later text still lands on its own track.
        const CdTextItem* item = own != nullptr ? own : disc;
        packer.AddText(packType, track, item != nullptr ? CutText(item->data, longestText) : kEmptyText);
    }
}

bool CdText::Fits(const std::vector<BlockPacks>& blocks) const
{
    return std::all_of(blocks.begin(), blocks.end(), [](const BlockPacks& block) {
        return block.packs.size() + kSizePacksPerBlock <= kMaxPacksPerBlock;
    });
}

std::size_t CdText::LongestText() const
{
    std::size_t longest = 0;
    for (const CdTextItem& item : items_) {
        if (item.kind == CdTextItem::Kind::Text) {
            longest = std::max(longest, item.data.size() - 1);
        }
    }
    return longest;
}

// Each block ends with three packs that give, for every block, its pack
// counts, its last sequence number and its language.
std::vector<CdTextPack> CdText::WithSizeInformation(std::vector<BlockPacks> blocks) const
{
    std::array<std::uint8_t, kSizeRecordBytes> shared{};
    shared[0] = kCharacterCodeLatin1;
    shared[1] = 1;
    shared[2] = static_cast<std::uint8_t>(trackCount_);
    for (const BlockPacks& block : blocks) {
        const auto index = static_cast<std::size_t>(block.block);
        shared[20 + index] = static_cast<std::uint8_t>(block.packs.size() + kSizePacksPerBlock - 1);
        shared[28 + index] = *languages_[index];
    }
    std::vector<CdTextPack> packs;
    for (const BlockPacks& block : blocks) {
        std::array<std::uint8_t, kSizeRecordBytes> record = shared;
        for (const CdTextPack& pack : block.packs) {
            ++record[4 + (pack.Type() & 0x0FU)];
        }
        record[4 + (kPackSizeInformation & 0x0FU)] += kSizePacksPerBlock;
        CdTextPacker sizePacker(block.block);
        sizePacker.AddBytes(kPackSizeInformation, record);
        packs.insert(packs.end(), block.packs.begin(), block.packs.end());
        for (CdTextPack pack : sizePacker.Packs()) {
            pack.bytes[2] = static_cast<std::uint8_t>(block.packs.size() + pack.Sequence());
            packs.push_back(pack);
        }
    }
    return packs;
}

}  // namespace velomar::disc
