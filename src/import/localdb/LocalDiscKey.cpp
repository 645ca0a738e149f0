/*
 * Works out a disc's key by adding up the MSF start addresses of its audio tracks, and formats
 * that key as its section name.
 */
#include "import/localdb/LocalDiscKey.h"

#include <cstdio>

#include "disc/CdGeometry.h"

namespace velomar::import::localdb {

namespace {

constexpr std::int64_t kFramesPerSecond = disc::kFramesPerSecond;
constexpr std::int64_t kLeadInFrames = disc::kPregapSectors;

// The address as the four bytes of an MSF descriptor read big-endian.
std::uint32_t MsfAddress(const drive::mmc::TocEntry& entry)
{
    // LBA counts from after the lead-in, so the lead-in frames are added back. An address that is
    // still negative adds 0 to the key.
    const std::int64_t frames = std::int64_t{entry.lba} + kLeadInFrames;
    if (frames < 0) {
        return 0;
    }
    const auto minute = static_cast<std::uint32_t>(frames / (60 * kFramesPerSecond));
    const auto second = static_cast<std::uint32_t>(frames / kFramesPerSecond % 60);
    const auto frame = static_cast<std::uint32_t>(frames % disc::kFramesPerSecond);
    // At 75 frames a second, 4800 frames is 1 minute, 4 seconds and 0 frames, which packs as
    // 0x010400.
    return (minute << 16) + (second << 8) + frame;
}

}  // namespace

LocalDiscKey ComputeLocalDiscKey(const drive::mmc::Toc& toc)
{
    LocalDiscKey key = 0;
    for (const auto& entry : toc.entries) {
        if (entry.track != disc::kLeadOutTrack && toc.IsAudio(entry)) {
            // The sum is unsigned, so it wraps at 32 bits instead of overflowing.
            key += MsfAddress(entry);
        }
    }
    return key;
}

std::string LocalDiscSection(LocalDiscKey key)
{
    char text[16];
    // An unsigned 32-bit key needs at most eight hex digits, which fits easily in the 16-byte
    // buffer.
    std::snprintf(text, sizeof text, "%x", key);
    return text;
}

}  // namespace velomar::import::localdb
