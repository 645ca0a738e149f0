#pragma once
// The 18-byte CD-Text pack: type, track, sequence number, block and
// character position, 12 bytes of payload and the inverted CRC.
#include <array>
#include <cstdint>
#include <span>

namespace velomar::disc {

inline constexpr std::size_t kCdTextPackBytes = 18;
inline constexpr std::size_t kCdTextPayloadBytes = 12;
// Sequence numbers of a block are one byte, so a block holds this many packs.
inline constexpr std::size_t kMaxPacksPerBlock = 256;
inline constexpr std::size_t kSizePacksPerBlock = 3;

struct CdTextPack {
    std::array<std::uint8_t, kCdTextPackBytes> bytes{};

    std::uint8_t Type() const { return bytes[0]; }
    std::uint8_t Track() const { return bytes[1]; }
    std::uint8_t Sequence() const { return bytes[2]; }
    int Block() const { return bytes[3] >> 4 & 0x07; }
    int CharacterPosition() const { return bytes[3] & 0x0F; }
    std::span<const std::uint8_t, kCdTextPayloadBytes> Payload() const
    {
        return std::span(bytes).subspan<4, kCdTextPayloadBytes>();
    }
    std::uint16_t StoredCrc() const { return static_cast<std::uint16_t>(bytes[16] << 8 | bytes[17]); }

    // Stores the inverted CRC of bytes 0-15.
    void SealCrc();
    bool CrcValid() const;
};

}  // namespace velomar::disc
