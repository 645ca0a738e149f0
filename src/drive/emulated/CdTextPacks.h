#pragma once
// CD-Text packs as they arrive in the R-W subchannel of the lead-in, as a
// disc keeps them (each once, in block and sequence order), as READ TOC
// format 5 returns them (a 4-byte header whose first two bytes give the
// length that follows, big-endian, then the 18-byte packs) and as a `.cdt`
// file holds them: the bare packs, which libcdio (cd-info) requires and every
// other reader takes too.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drive/emulated/Disc.h"

namespace velomar::drive::emulated {

inline constexpr std::size_t kLeadInSectorBytes = 96;

// CRC-16 (polynomial 1021h, initial 0) over bytes 0-15, stored inverted.
bool PackCrcValid(const CdTextPack& pack);

// The four packs that one 96-byte lead-in sector carries in its R-W bits.
std::vector<CdTextPack> PacksOfLeadInSector(std::span<const std::uint8_t> sector);

// Gathers the packs of a lead-in: every pack with a good CRC, each once.
class CdTextCollector {
public:
    void AddLeadInSector(std::span<const std::uint8_t> sector);
    // In block and sequence-number order.
    std::vector<CdTextPack> Packs() const;

private:
    std::map<std::pair<int, int>, CdTextPack> packs_;  // by block and sequence number
};

struct CdTextTitles {
    std::string albumTitle;
    std::string albumPerformer;
    std::map<int, std::string> trackTitles;
    std::map<int, std::string> trackPerformers;
};

// The titles and performers of block 0 as a cue sheet carries them: ISO
// 8859-1 for a Latin-1 block, UTF-8 for an MS-JIS one.
CdTextTitles DecodeTitles(const std::vector<CdTextPack>& packs);

// READ TOC/PMA/ATIP format 5 data: header and packs.
std::vector<std::uint8_t> CdTextReplyBytes(const std::vector<CdTextPack>& packs);
// A `.cdt` file: the packs alone.
std::vector<std::uint8_t> CdTextFileBytes(const std::vector<CdTextPack>& packs);
// Reads a CD-Text file with or without its 4-byte header; nullopt when its
// length fits neither form.
std::optional<std::vector<CdTextPack>> ParseCdTextFile(std::span<const std::uint8_t> bytes);

}  // namespace velomar::drive::emulated
