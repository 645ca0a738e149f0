#pragma once
// The codes a disc carries in its Q subchannel besides positions, as READ
// SUB-CHANNEL reports them: the catalog number (format 02h) and each
// track's ISRC (format 03h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::mmc {

// Header (4 bytes) and the 20 bytes of the catalog or ISRC data.
inline constexpr std::uint16_t kSubChannelCodeLength = 24;

// The 13 digits of the disc's catalog number; nothing when the drive finds
// none (MCVal clear) or refuses the command.
std::optional<std::string> ReadCatalogNumber(transport::CommandChannel& channel);
// The 12 characters of the track's ISRC; nothing when it carries none
// (TCVal clear) or the drive refuses the command.
std::optional<std::string> ReadIsrc(transport::CommandChannel& channel, int track);

// The reply's code: the 13 (catalog) or 12 (ISRC) characters from byte 9 of
// the whole reply (byte 5 of its data) when the valid bit (byte 8, bit 7) is
// set and they are printable.
std::optional<std::string> SubChannelCode(std::span<const std::uint8_t> reply, std::size_t characters);

}  // namespace velomar::drive::mmc
