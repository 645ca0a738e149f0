#pragma once
// Reading CD-Text packs back into names: the titles and performers of block
// 0, each text ended by its zero (two for double-byte packs) and decoded by
// the block's character code, in UTF-8.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "disc/CdTextPack.h"
#include "disc/CdTextScript.h"

namespace velomar::disc {

struct CdTextNames {
    CdTextCharacterCode code = CdTextCharacterCode::Latin1;
    std::string albumTitle;
    std::string albumPerformer;
    std::map<int, std::string> trackTitles;
    std::map<int, std::string> trackPerformers;
};

using CdTextPackBytes = std::array<std::uint8_t, kCdTextPackBytes>;

// Packs in block and sequence order; the CRCs are the caller's to check.
CdTextNames ReadCdTextNames(std::span<const CdTextPackBytes> packs);

}  // namespace velomar::disc
