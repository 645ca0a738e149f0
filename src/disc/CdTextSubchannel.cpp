/*
 * Turns a list of CD-Text packs into 96-byte R-W subchannel blocks and lays those blocks over
 * lead-in sectors. CdTextSubchannelBlocks fills four pack slots per block from a wrapping cycle
 * through the packs and spreads each block's bytes over 6-bit symbols. FillCdTextLeadIn then
 * repeats that block list across sectors by their absolute lead-in sector number.
 */
#include "disc/CdTextSubchannel.h"

#include <algorithm>

namespace velomar::disc {
namespace {

// Smallest block count whose four slots per block use every pack equally often: 8 packs give 2
// blocks, 6 packs give 3 (12 slots, each pack twice), 5 packs give 5 (20 slots, each pack four
// times), and 0 packs give 0 blocks.
std::size_t BlockCount(std::size_t packCount)
{
    if (packCount % 4 == 0) {
        return packCount / 4;
    }
    if (packCount % 4 == 2) {
        return packCount / 2;
    }
    return packCount;
}

// Three bytes a, b, c become four 6-bit symbols.
void SpreadOverSymbols(std::span<const std::uint8_t, 72> bytes, CdTextSubchannelBlock& block)
{
    // 24 groups of 3 bytes fill all 96 symbols, and the top two bits of every symbol stay zero; a
    // = 0xFF gives symbol 0x3F and puts 0x30 into the next one.
    for (std::size_t group = 0; group < 24; ++group) {
        const unsigned a = bytes[3 * group];
        const unsigned b = bytes[3 * group + 1];
        const unsigned c = bytes[3 * group + 2];
        block[4 * group] = static_cast<std::uint8_t>(a >> 2);
        block[4 * group + 1] = static_cast<std::uint8_t>((a & 0x03U) << 4 | b >> 4);
        block[4 * group + 2] = static_cast<std::uint8_t>((b & 0x0FU) << 2 | c >> 6);
        block[4 * group + 3] = static_cast<std::uint8_t>(c & 0x3FU);
    }
}

}  // namespace

std::vector<CdTextSubchannelBlock> CdTextSubchannelBlocks(std::span<const CdTextPack> packs)
{
    std::vector<CdTextSubchannelBlock> blocks(BlockCount(packs.size()));
    std::size_t next = 0;
    for (CdTextSubchannelBlock& block : blocks) {
        std::array<std::uint8_t, kPacksPerSubchannelBlock * kCdTextPackBytes> bytes{};
        for (std::size_t slot = 0; slot < kPacksPerSubchannelBlock; ++slot) {
            const CdTextPack& pack = packs[next];
            std::copy(pack.bytes.begin(), pack.bytes.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(slot * kCdTextPackBytes));
            // Wrapping lets a block continue at pack 0 when the list runs out, as in the second
            // block of six packs: 4, 5, 0, 1.
            next = (next + 1) % packs.size();
        }
        SpreadOverSymbols(bytes, block);
    }
    return blocks;
}

void FillCdTextLeadIn(std::span<const CdTextSubchannelBlock> blocks, std::size_t firstSector,
                      std::span<std::uint8_t> out)
{
    std::fill(out.begin(), out.end(), 0);
    if (blocks.empty()) {
        return;
    }
    // A tail of out shorter than 96 bytes stays zero.
    const std::size_t sectors = out.size() / kSubchannelBlockBytes;
    for (std::size_t sector = 0; sector < sectors; ++sector) {
        // Example: with 3 blocks and firstSector 5, sector 0 of out gets block 2.
        const CdTextSubchannelBlock& block = blocks[(firstSector + sector) % blocks.size()];
        std::copy(block.begin(), block.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(sector * kSubchannelBlockBytes));
    }
}

}  // namespace velomar::disc
