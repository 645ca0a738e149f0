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
#include "disc/CdTextScript.h"
#include "disc/CdTextSubchannel.h"

namespace velomar::disc {

class CdTextPacker;

struct CdTextAdded {
    bool added = false;
    // Characters that neither the block's character set nor a Latin spelling
    // could write, left as '?' (as far as this text alone decides the set).
    std::size_t replacedCharacters = 0;
    std::string diagnostic;              // why nothing was added
};

struct CdTextEncoding {
    std::vector<CdTextPack> packs;
    std::vector<CdTextSubchannelBlock> blocks;
    // Set when the texts did not fit the packs a block can number and every
    // text was cut to `longestText` characters.
    bool shortened = false;
    std::size_t longestText = 0;
    // The character set of each block, by block number.
    std::array<CdTextCharacterCode, kCdTextBlockCount> characterCodes{};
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
    // track, block and type replaces an earlier one. Titles and names are
    // written in MS-JIS when their block holds Japanese, else in ISO 8859-1;
    // the disc identification and the codes always in ISO 8859-1.
    CdTextAdded AddItem(int track, int block, std::uint8_t packType, std::string_view utf8Text);
    // Byte data of the disc: genre, TOC or second TOC.
    CdTextAdded AddByteItem(int block, std::uint8_t packType, std::span<const std::uint8_t> bytes);

    CdTextEncoding Encode() const;

    // The character set the packs of `block` are written in.
    CdTextCharacterCode CharacterCode(int block) const;
    // A text item as a reader will show it (before any shortening to fit);
    // empty when there is none.
    std::string AsWritten(int track, int block, std::uint8_t packType) const;

    int TrackCount() const { return trackCount_; }

private:
    struct BlockPacks {
        int block = 0;
        std::vector<CdTextPack> packs;
    };
    // The items with each text in the bytes its block is written in.
    struct Encoded {
        std::vector<CdTextItem> items;
        std::array<CdTextCharacterCode, kCdTextBlockCount> codes{};
    };

    Encoded EncodeTexts() const;
    std::vector<BlockPacks> PackBlocks(const Encoded& encoded, std::size_t longestText) const;
    void PackType(const Encoded& encoded, std::uint8_t packType, int block, std::size_t longestText,
                  CdTextPacker& packer) const;
    bool Fits(const std::vector<BlockPacks>& blocks) const;
    std::vector<CdTextPack> WithSizeInformation(std::vector<BlockPacks> blocks, const Encoded& encoded) const;
    static std::size_t LongestText(const Encoded& encoded);
    static const CdTextItem* Find(const std::vector<CdTextItem>& items, int track, int block,
                                  std::uint8_t packType);
    void Store(CdTextItem item);

    int trackCount_ = 0;
    std::array<std::optional<std::uint8_t>, kCdTextBlockCount> languages_{};
    std::vector<CdTextItem> items_;
};

struct CdTextTrackNames {
    std::string title;
    std::string performer;
};

// The CD-Text the program writes: the album's title and performer for the
// disc, each track's own, in one block.
CdText AlbumCdText(std::string_view title, std::string_view performer, std::span<const CdTextTrackNames> tracks);

}  // namespace velomar::disc
