/*
 * Computes CRC-16 over the bytes with a 256-entry table built at compile time, one lookup per
 * input byte, high bit first, starting from 0 and returning the value uninverted.
 */
#include "disc/SubchannelCrc.h"

#include <array>

namespace velomar::disc {
namespace {

constexpr std::uint16_t kPolynomial = 0x1021;

constexpr std::array<std::uint16_t, 256> MakeTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000U) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
        }
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t Crc16Ccitt(std::span<const std::uint8_t> bytes)
{
    unsigned crc = 0;
    for (const std::uint8_t byte : bytes) {
        // Bits above 16 that the shift leaves in crc are never read: the index takes only bits 8
        // to 15, and the return casts to 16 bits.
        crc = (crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFFU];
    }
    return static_cast<std::uint16_t>(crc);
}

}  // namespace velomar::disc
