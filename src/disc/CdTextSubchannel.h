#pragma once
// CD-Text travels in the R-W subchannel of the lead-in: four packs per
// 96-byte block, their bytes spread over the six low bits of each symbol.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "disc/CdTextPack.h"

namespace velomar::disc {

inline constexpr std::size_t kSubchannelBlockBytes = 96;
inline constexpr std::size_t kPacksPerSubchannelBlock = 4;
using CdTextSubchannelBlock = std::array<std::uint8_t, kSubchannelBlockBytes>;

// Blocks that, repeated in order, carry every pack equally often: the pack
// list is taken four at a time, wrapping round at its end, until a block
// ends exactly at the last pack.
std::vector<CdTextSubchannelBlock> CdTextSubchannelBlocks(std::span<const CdTextPack> packs);

// Fills `out` with whole 96-byte sectors of the lead-in from sector
// `firstSector` (counted from the lead-in's start) on: sector k carries
// block k modulo the block count, so writes in chunks continue the cycle.
// With no blocks the sectors are zero.
void FillCdTextLeadIn(std::span<const CdTextSubchannelBlock> blocks, std::size_t firstSector,
                      std::span<std::uint8_t> out);

}  // namespace velomar::disc
