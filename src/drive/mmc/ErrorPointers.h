#pragma once
// C2 error pointers: with each CD-DA sector a drive can send 294 bytes, one
// bit for each of the sector's 2352 bytes (the first byte's bit is the top
// bit of the first pointer byte), set where its error correction failed.
// A drive says in page 2Ah byte 5 bit 4 that it can; READ CD asks for them
// with error field 01b in byte 9.
#include <cstddef>
#include <cstdint>
#include <span>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::mmc {

inline constexpr std::size_t kErrorPointerBytes = 294;

// Page 2Ah byte 5 bit 4.
bool ReportsErrorPointers(transport::CommandChannel& channel);

// READ CD of `sectors` CD-DA sectors from `lba` with their error pointers,
// tried `attempts` times; `audio` takes sectors * 2352 bytes, `pointers`
// sectors * 294. True only when the whole transfer ends in good status; on
// failure both are cleared.
bool ReadCdWithErrorPointers(transport::CommandChannel& channel, std::int32_t lba, std::uint32_t sectors,
                             std::span<std::uint8_t> audio, std::span<std::uint8_t> pointers, int attempts);

}  // namespace velomar::drive::mmc
