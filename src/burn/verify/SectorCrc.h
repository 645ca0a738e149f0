#pragma once
// The CRC-32 (the polynomial of Ethernet and zip, reflected, initial and
// final value FFFFFFFFh) of one sector as it was sent to the recorder: what
// verifying compares a sector read back with, 4 bytes a sector.
#include <cstdint>
#include <span>

namespace velomar::burn::verify {

std::uint32_t SectorCrc(std::span<const std::uint8_t> bytes);
// The CRC of bytes that follow those whose CRC is `crc`: a file's CRC-32
// taken piece by piece (start with 0).
std::uint32_t ContinueCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes);

// The CRC of a silent 2352-byte sector.
std::uint32_t SilentSectorCrc();

}  // namespace velomar::burn::verify
