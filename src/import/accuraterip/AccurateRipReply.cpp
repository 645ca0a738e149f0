/*
 * Parses a dBAR reply into pressing records, reading each head and then its track entries, back to
 * back, until the bytes run out. A record that is cut short or claims zero tracks rejects the
 * whole reply; the records read before it are not kept.
 */
#include "import/accuraterip/AccurateRipReply.h"

namespace velomar::import::accuraterip {
namespace {

constexpr std::size_t kHeadBytes = 13;
constexpr std::size_t kTrackBytes = 9;

// Assembles a little-endian 32-bit word from four bytes; the callers check the bounds beforehand.
std::uint32_t Little32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) | (std::uint32_t{bytes[at + 2]} << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
}

}  // namespace

std::optional<std::vector<PressingRecord>> ParseReply(std::span<const std::uint8_t> reply)
{
    std::vector<PressingRecord> records;
    std::size_t at = 0;
    while (at < reply.size()) {
        // A head is the count byte followed by three 4-byte words at offsets 1, 5 and 9.
        if (reply.size() - at < kHeadBytes) {
            return std::nullopt;
        }
        PressingRecord record;
        record.ident.trackCount = reply[at];
        record.ident.offsetsAdded = Little32(reply, at + 1);
        record.ident.offsetsMultiplied = Little32(reply, at + 5);
        record.ident.cddbId = Little32(reply, at + 9);
        at += kHeadBytes;
        const std::size_t tracks = static_cast<std::size_t>(record.ident.trackCount);
        // Dividing the bytes left by the entry size tests for whole entries: 20 bytes hold two
        // entries (18 bytes), so a head claiming three tracks rejects the reply.
        if (tracks == 0 || (reply.size() - at) / kTrackBytes < tracks) {
            return std::nullopt;
        }
        for (std::size_t track = 0; track < tracks; ++track, at += kTrackBytes) {
            // Each entry is a confidence byte, then the checksum at +1 and the sector checksum at
            // +5.
            record.tracks.push_back(TrackEntry{reply[at], Little32(reply, at + 1), Little32(reply, at + 5)});
        }
        records.push_back(std::move(record));
    }
    // A reply with no bytes gives no records and is treated like a broken one.
    if (records.empty()) {
        return std::nullopt;
    }
    return records;
}

}  // namespace velomar::import::accuraterip
