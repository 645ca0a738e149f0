/*
 * Builds an ID3v2 tag byte by byte: a fixed header and sync-safe body size, then each frame as id,
 * sync-safe size, two zero bytes, one fixed byte and text.
 */
#include "support/Id3v2Tag.h"

namespace velomar::test {

std::string SyncSafe(std::size_t value)
{
    std::string bytes(4, '\0');
    // Seven bits per byte, high first: 200 gives 0, 0, 1, 72.
    for (int i = 3; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value & 0x7F);
        value >>= 7;
    }
    return bytes;
}

std::string Id3v2Tag(const std::vector<std::pair<std::string, std::string>>& frames)
{
    std::string body;
    for (const auto& [id, text] : frames) {
        body += id + SyncSafe(text.size() + 1) + std::string(2, '\0') + '\x03' + text;
    }
    return std::string("ID3\x04\x00\x00", 6) + SyncSafe(body.size()) + body;
}

}  // namespace velomar::test
