/*
 * Reads the catalog number and a track's ISRC with READ SUB-CHANNEL. ReadCatalogNumber and
 * ReadIsrc choose the format and the number of characters, ReadCode sends the command and checks
 * the reply, and SubChannelCode takes the characters out of it. A code is returned only when its
 * valid bit is set and every character is a digit or an upper-case letter.
 */
#include "drive/mmc/SubChannelCodes.h"

#include <algorithm>
#include <array>

#include "drive/mmc/MmcCdb.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::uint8_t kCatalogFormat = 0x02;
constexpr std::uint8_t kIsrcFormat = 0x03;
// The sub-channel data starts after the 4-byte header, and its first byte is the format code the
// drive echoes back.
constexpr std::size_t kDataStart = 4;
// Byte 4 of the data holds the valid bit, and the characters follow at byte 5 of the data, which
// is byte 9 of the whole reply.
constexpr std::size_t kCodeStart = kDataStart + 5;

Cdb ReadSubChannelCdb(std::uint8_t format, int track)
{
    Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = 0x42;                                        // byte 0: READ SUB-CHANNEL
    cdb.bytes[2] = 0x40;                                        // byte 2: SubQ, return the Q data
    cdb.bytes[3] = format;                                      // byte 3: sub-channel parameter list code
    // The catalog read passes track 0 here.
    cdb.bytes[6] = static_cast<std::uint8_t>(track);            // byte 6: track number (ISRC)
    cdb.bytes[7] = static_cast<std::uint8_t>(kSubChannelCodeLength >> 8);  // bytes 7-8: allocation length
    cdb.bytes[8] = static_cast<std::uint8_t>(kSubChannelCodeLength & 0xFF);
    return cdb;
}

std::optional<std::string> ReadCode(transport::CommandChannel& channel, std::uint8_t format, int track,
                                    std::size_t characters)
{
    std::array<std::uint8_t, kSubChannelCodeLength> reply{};
    const Cdb cdb = ReadSubChannelCdb(format, track);
    const transport::ScsiResult result = channel.Execute(transport::ScsiCommand::Read(cdb.View(), reply));
    // The transfer must cover every character, so a short reply fails here. For example, a catalog
    // number needs at least 9 + 13 = 22 bytes. The echoed format must match the one asked for, so
    // an answer in another format is never read as this code.
    if (!result.Good() || result.transferred < kCodeStart + characters || reply[kDataStart] != format) {
        return std::nullopt;
    }
    return SubChannelCode(reply, characters);
}

}  // namespace

std::optional<std::string> SubChannelCode(std::span<const std::uint8_t> reply, std::size_t characters)
{
    // The size is checked again because this function takes any span, not only a reply from
    // ReadCode.
    if (reply.size() < kCodeStart + characters || (reply[kDataStart + 4] & 0x80) == 0) {
        return std::nullopt;
    }
    std::string code(reply.begin() + static_cast<std::ptrdiff_t>(kCodeStart),
                     reply.begin() + static_cast<std::ptrdiff_t>(kCodeStart + characters));
    // Only 0-9 and A-Z pass, so a reply with spaces, lower-case letters or control bytes gives
    // nothing rather than a garbled code.
    const bool printable = std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    });
    return printable ? std::optional(code) : std::nullopt;
}

std::optional<std::string> ReadCatalogNumber(transport::CommandChannel& channel)
{
    return ReadCode(channel, kCatalogFormat, 0, 13);
}

std::optional<std::string> ReadIsrc(transport::CommandChannel& channel, int track)
{
    return ReadCode(channel, kIsrcFormat, track, 12);
}

}  // namespace velomar::drive::mmc
