/*
 * Writes and checks a pack's CRC: Crc16Ccitt over bytes 0 to 15, inverted.
 */
#include "disc/CdTextPack.h"

#include "disc/SubchannelCrc.h"

namespace velomar::disc {
namespace {

std::uint16_t InvertedCrc(const std::array<std::uint8_t, kCdTextPackBytes>& bytes)
{
    return static_cast<std::uint16_t>(~Crc16Ccitt(std::span(bytes).first<16>()));
}

}  // namespace

void CdTextPack::SealCrc()
{
    const std::uint16_t crc = InvertedCrc(bytes);
    // High byte goes into byte 16 and low byte into byte 17; CrcValid compares against StoredCrc,
    // which reads them back the same way.
    bytes[16] = static_cast<std::uint8_t>(crc >> 8);
    bytes[17] = static_cast<std::uint8_t>(crc);
}

bool CdTextPack::CrcValid() const
{
    return StoredCrc() == InvertedCrc(bytes);
}

}  // namespace velomar::disc
