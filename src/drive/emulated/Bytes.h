/*
 * Reads and writes unsigned big-endian integers of a given byte width at an offset in a byte span,
 * as command and reply fields hold them.
 */
#pragma once
// Big-endian fields of CDBs and replies.
#include <cstddef>
#include <cstdint>
#include <span>

namespace velomar::drive::emulated {

inline std::uint32_t ReadBig(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}

inline void WriteBig(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                     std::uint32_t value)
{
    for (std::size_t i = 0; i < width; ++i) {
        // Byte i from the end takes bits 8i upward: width 2 with value 0x1234 stores 0x12, then
        // 0x34.
        bytes[offset + width - 1 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace velomar::drive::emulated
