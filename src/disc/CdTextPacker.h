#pragma once
// Lays the items of one language block out in packs: texts run on from
// pack to pack and one pack may end one track's text and begin the next;
// byte data starts a new pack every 12 bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "disc/CdTextPack.h"

namespace velomar::disc {

class CdTextPacker {
public:
    explicit CdTextPacker(int block) : block_(block) {}

    // `text` includes its closing zero byte (two for double-byte text, whose
    // packs are flagged so and count its characters two bytes to one).
    void AddText(std::uint8_t packType, int track, std::span<const std::uint8_t> text, bool doubleByte = false);
    void AddBytes(std::uint8_t packType, std::span<const std::uint8_t> bytes);

    const std::vector<CdTextPack>& Packs() const { return packs_; }

private:
    CdTextPack& StartPack(std::uint8_t packType, int trackByte, std::size_t characterPosition,
                          bool doubleByte = false);
    bool LastPackTakes(std::uint8_t packType) const;

    int block_ = 0;
    std::vector<CdTextPack> packs_;
    std::size_t fill_ = 0;  // payload bytes used in the last pack
};

}  // namespace velomar::disc
