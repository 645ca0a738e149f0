#pragma once
// CRC-16/CCITT computed bit by bit, the slow way, to check the encoder's
// table-driven CRC against something that shares no code with it.
#include <cstdint>
#include <span>

namespace velomar::disc::test {

inline std::uint16_t BitwiseCrc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool inBit = ((byte >> bit) & 1) != 0;
            const bool topBit = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (inBit != topBit) {
                crc ^= 0x1021;
            }
        }
    }
    return crc;
}

}  // namespace velomar::disc::test
