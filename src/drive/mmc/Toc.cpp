/*
 * Turns a READ TOC format 0 reply into a Toc. ParseToc checks the header's length field against
 * the bytes that arrived, reads each 8-byte descriptor through ReadDescriptor, and hands the
 * result to InOrder. InOrder refuses the table unless the track numbers rise within 1-99, match
 * the header's first and last track, and end in the lead-out.
 */
#include "drive/mmc/Toc.h"

namespace velomar::drive::mmc {

namespace {

constexpr std::size_t kHeaderLength = 4;
constexpr std::size_t kDescriptorLength = 8;
constexpr std::size_t kMaxDescriptors = 100;  // 99 tracks and the lead-out

// Byte 1 of a descriptor holds ADR/control, byte 2 the track, and bytes 4-7 the address. The
// address is a big-endian LBA, or, in MSF form, minute, second and frame in bytes 5-7, turned into
// an LBA by subtracting disc::kLbaZeroFrames.
TocEntry ReadDescriptor(std::span<const std::uint8_t> bytes, bool msf)
{
    TocEntry entry;
    entry.adrControl = bytes[1];
    entry.track = bytes[2];
    if (msf) {
        entry.msf = disc::Msf{bytes[5], bytes[6], bytes[7]};
        entry.lba = entry.msf.TotalFrames() - disc::kLbaZeroFrames;
    } else {
        const auto value = (std::uint32_t{bytes[4]} << 24) | (std::uint32_t{bytes[5]} << 16) |
                           (std::uint32_t{bytes[6]} << 8) | std::uint32_t{bytes[7]};
        entry.lba = static_cast<std::int32_t>(value);
    }
    return entry;
}

bool InOrder(const Toc& toc)
{
    // ParseToc refuses a count of 0, so entries is never empty and back() is valid. `tracks`
    // counts the entries before the lead-out.
    const std::size_t tracks = toc.entries.size() - 1;
    if (toc.entries.back().track != disc::kLeadOutTrack) {
        return false;
    }
    for (std::size_t i = 0; i < tracks; ++i) {
        const std::uint8_t track = toc.entries[i].track;
        if (track < 1 || track > 99 || (i > 0 && track <= toc.entries[i - 1].track)) {
            return false;
        }
    }
    return tracks == 0 ||
           (toc.entries.front().track == toc.firstTrack && toc.entries[tracks - 1].track == toc.lastTrack);
}

}  // namespace

std::optional<Toc> ParseToc(std::span<const std::uint8_t> reply, bool msf)
{
    if (reply.size() < kHeaderLength) {
        return std::nullopt;
    }
    // The length field does not count its own two bytes. A track plus the lead-out gives 2 + 2 × 8
    // = 18, so the reply must hold at least 20 bytes.
    const std::size_t dataLength = (std::size_t{reply[0]} << 8) | reply[1];
    if (dataLength < 2 || dataLength + 2 > reply.size() || (dataLength - 2) % kDescriptorLength != 0) {
        return std::nullopt;
    }
    const std::size_t count = (dataLength - 2) / kDescriptorLength;
    // More than 100 descriptors cannot be 99 tracks and a lead-out, so such a reply is refused.
    if (count == 0 || count > kMaxDescriptors) {
        return std::nullopt;
    }
    Toc toc;
    toc.firstTrack = reply[2];
    toc.lastTrack = reply[3];
    for (std::size_t i = 0; i < count; ++i) {
        toc.entries.push_back(
            ReadDescriptor(reply.subspan(kHeaderLength + i * kDescriptorLength, kDescriptorLength), msf));
    }
    if (!InOrder(toc)) {
        return std::nullopt;
    }
    return toc;
}

}  // namespace velomar::drive::mmc
