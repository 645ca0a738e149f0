#pragma once
// The database's reply for a disc (its dBAR file): one record per pressing
// or submission set, each a 13-byte head (track count, the two sums and the
// CDDB id, little-endian) and 9 bytes per track (confidence, checksum, and
// the checksum of the track's sector 450).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "import/accuraterip/AccurateRipDisc.h"

namespace velomar::import::accuraterip {

// The largest reply taken: far more records than any disc gathers.
inline constexpr std::size_t kLargestReply = 1 << 20;

struct TrackEntry {
    int confidence = 0;
    std::uint32_t checksum = 0;
    std::uint32_t sectorChecksum = 0;  // of the track's sector 450
};

struct PressingRecord {
    DiscIdent ident;
    std::vector<TrackEntry> tracks;
};

// Nullopt when the reply is cut short or empty.
std::optional<std::vector<PressingRecord>> ParseReply(std::span<const std::uint8_t> reply);

}  // namespace velomar::import::accuraterip
