#pragma once
// The CRC that guards both the Q subchannel and CD-Text packs: CRC-16 with
// the CCITT polynomial x^16 + x^12 + x^5 + 1, initial value 0, no reflection.
// Both formats store it inverted on the disc; the callers decide.
#include <cstdint>
#include <span>

namespace velomar::disc {

std::uint16_t Crc16Ccitt(std::span<const std::uint8_t> bytes);

}  // namespace velomar::disc
