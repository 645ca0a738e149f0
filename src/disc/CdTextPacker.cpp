#include "disc/CdTextPacker.h"

#include <algorithm>

#include "disc/CdTextItem.h"

namespace velomar::disc {
namespace {

// The character position is four bits; 15 stands for 15 or more.
constexpr std::size_t kMaxCharacterPosition = 15;
// Bit 7 of the block byte: the pack's text is in double-byte characters.
constexpr int kDoubleByteFlag = 0x80;

// The genre's first two bytes are its code; the text after it counts the
// characters before each later pack.
constexpr std::size_t kGenreCodeBytes = 2;

}  // namespace

void CdTextPacker::AddText(std::uint8_t packType, int track, std::span<const std::uint8_t> text, bool doubleByte)
{
    std::size_t written = 0;
    while (written < text.size()) {
        if (!LastPackTakes(packType)) {
            StartPack(packType, track, doubleByte ? written / 2 : written, doubleByte);
        }
        const std::size_t count = std::min(kCdTextPayloadBytes - fill_, text.size() - written);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(written), count,
                    packs_.back().bytes.begin() + 4 + static_cast<std::ptrdiff_t>(fill_));
        fill_ += count;
        written += count;
    }
}

void CdTextPacker::AddBytes(std::uint8_t packType, std::span<const std::uint8_t> bytes)
{
    for (std::size_t piece = 0; piece * kCdTextPayloadBytes < bytes.size(); ++piece) {
        const std::size_t offset = piece * kCdTextPayloadBytes;
        int trackByte = 0;
        std::size_t characterPosition = 0;
        if (packType == kPackGenre && piece > 0) {
            characterPosition = offset - kGenreCodeBytes;
        } else if (packType == kPackSecondToc || packType == kPackSizeInformation) {
            trackByte = static_cast<int>(piece);
        }
        CdTextPack& pack = StartPack(packType, trackByte, characterPosition);
        const std::size_t count = std::min(kCdTextPayloadBytes, bytes.size() - offset);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), count, pack.bytes.begin() + 4);
        // Byte data never shares a pack with what follows.
        fill_ = kCdTextPayloadBytes;
    }
}

CdTextPack& CdTextPacker::StartPack(std::uint8_t packType, int trackByte, std::size_t characterPosition,
                                    bool doubleByte)
{
    CdTextPack pack;
    pack.bytes[0] = packType;
    pack.bytes[1] = static_cast<std::uint8_t>(trackByte);
    pack.bytes[2] = static_cast<std::uint8_t>(packs_.size());
    pack.bytes[3] = static_cast<std::uint8_t>((doubleByte ? kDoubleByteFlag : 0) | block_ << 4 |
                                              static_cast<int>(std::min(characterPosition, kMaxCharacterPosition)));
    packs_.push_back(pack);
    fill_ = 0;
    return packs_.back();
}

bool CdTextPacker::LastPackTakes(std::uint8_t packType) const
{
    return !packs_.empty() && packs_.back().Type() == packType && fill_ < kCdTextPayloadBytes;
}

}  // namespace velomar::disc
