#pragma once
// The CD-Text of one disc: the items for the disc and its tracks, the
// language of each block, and their encoding into packs and the lead-in's
// subchannel blocks.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disc/CdTextItem.h"
#include "disc/CdTextPack.h"
#include "disc/CdTextSubchannel.h"

namespace velomar::disc {

class CdTextPacker;

struct CdTextAdded {
    bool added = false;
    std::size_t replacedCharacters = 0;  // had no ISO 8859-1 form, written as '?'
    std::string diagnostic;              // why nothing was added
};

struct CdTextEncoding {
    std::vector<CdTextPack> packs;
    std::vector<CdTextSubchannelBlock> blocks;
    // Set when the texts did not fit the packs a block can number and every
    // text was cut to `longestText` characters.
    bool shortened = false;
    std::size_t longestText = 0;
};

class CdText {
public:
    // Byte data beyond this would leave no room for the texts.
    static constexpr std::size_t kMaxByteItemLength = 16 * kCdTextPayloadBytes;

    // Tracks 1 to `trackCount` (at most 99) can carry items; block 0 is English.
    explicit CdText(int trackCount);

    void SetLanguage(int block, std::optional<std::uint8_t> languageCode);

    // A text item (title, performer, songwriter, composer, arranger, message,
    // disc identification, UPC/ISRC) from UTF-8. A later item of the same
    // track, block and type replaces an earlier one.
    CdTextAdded AddItem(int track, int block, std::uint8_t packType, std::string_view utf8Text);
    // Byte data of the disc: genre, TOC or second TOC.
    CdTextAdded AddByteItem(int block, std::uint8_t packType, std::span<const std::uint8_t> bytes);

    CdTextEncoding Encode() const;

    int TrackCount() const { return trackCount_; }

private:
    struct BlockPacks {
        int block = 0;
        std::vector<CdTextPack> packs;
    };

    std::vector<BlockPacks> PackBlocks(std::size_t longestText) const;
    void PackType(std::uint8_t packType, int block, std::size_t longestText, CdTextPacker& packer) const;
    bool Fits(const std::vector<BlockPacks>& blocks) const;
    std::vector<CdTextPack> WithSizeInformation(std::vector<BlockPacks> blocks) const;
    std::size_t LongestText() const;
    const CdTextItem* Find(int track, int block, std::uint8_t packType) const;
    void Store(CdTextItem item);

    int trackCount_ = 0;
    std::array<std::optional<std::uint8_t>, kCdTextBlockCount> languages_{};
    std::vector<CdTextItem> items_;
};

}  // namespace velomar::disc
