/*
 * Computes the reflected CRC-32 one byte at a time with a 256-entry table built at compile time.
 * SectorCrc starts a fresh CRC, ContinueCrc extends one across pieces, and the CRC of a silent
 * sector is computed on first use and then kept.
 */
#include "burn/verify/SectorCrc.h"

#include <array>
#include <vector>

#include "disc/CdGeometry.h"

namespace velomar::burn::verify {

namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < 256; ++value) {
        std::uint32_t crc = value;
        for (int bit = 0; bit < 8; ++bit) {
            // Each of the 8 steps shifts one bit out and xors in the polynomial when that bit was
            // 1, so entry i is the remainder for byte i alone.
            crc = (crc & 1u) != 0 ? (crc >> 1) ^ kReflectedPolynomial : crc >> 1;
        }
        table[value] = crc;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t SectorCrc(std::span<const std::uint8_t> bytes)
{
    return ContinueCrc(0, bytes);
}

std::uint32_t ContinueCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
    // Undoing the previous final xor here and redoing it at the end makes
    // ContinueCrc(ContinueCrc(0, a), b) equal SectorCrc of a followed by b; starting from 0 gives
    // the initial value FFFFFFFFh.
    crc ^= 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        crc = kTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t SilentSectorCrc()
{
    // As a function-local static, the zeroed sector is built and hashed on the first call only;
    // C++ runs this initialization once even when several threads make that first call.
    static const std::uint32_t crc = SectorCrc(std::vector<std::uint8_t>(disc::kAudioSectorBytes, 0));
    return crc;
}

}  // namespace velomar::burn::verify
