/*
 * Computes the CDDB disc id from a table of contents and keeps the track starts and the disc
 * length that the query sends. Every address becomes a frame count by adding the lead-in constant;
 * the last entry is taken as the lead-out and all others as tracks. From the high byte down, the
 * id packs the digit sum of the track starts in seconds modulo 255, the playing time in seconds
 * and the track count.
 */
#include "import/cddb/CddbDiscId.h"

#include "disc/CdGeometry.h"

namespace velomar::import::cddb {

namespace {

constexpr std::int32_t kFramesPerSecond = disc::kFramesPerSecond;
constexpr std::int32_t kLeadInFrames = disc::kPregapSectors;

// Sums the decimal digits, for example 1234 gives 10; zero and negative numbers give 0.
int DigitSum(std::int32_t number)
{
    int sum = 0;
    for (; number > 0; number /= 10) {
        sum += number % 10;
    }
    return sum;
}

std::int64_t FrameOffset(const drive::mmc::TocEntry& entry)
{
    return std::int64_t{entry.lba} + kLeadInFrames;
}

}  // namespace

std::optional<CddbDiscId> ComputeCddbDiscId(const drive::mmc::Toc& toc)
{
    constexpr std::size_t kMostDescriptors = 100;  // 99 tracks and the lead-out
    // The table needs at least one track and the lead-out.
    if (toc.entries.size() < 2 || toc.entries.size() > kMostDescriptors) {
        return std::nullopt;
    }
    const auto& leadOut = toc.entries.back();
    const auto& first = toc.entries.front();
    const std::int64_t leadOutFrames = FrameOffset(leadOut);
    const std::int64_t firstFrames = FrameOffset(first);
    // The table's addresses are at most 255:59:74 in MSF form; an LBA form
    // table claiming more than that is not an audio CD.
    constexpr std::int64_t kLargestFrame = (255 * 60 + 59) * kFramesPerSecond + 74;
    // kLargestFrame is (255 * 60 + 59) * kFramesPerSecond + 74. Bounding the lead-out this way
    // keeps every later offset within int32 and the whole seconds small enough for the id's 16-bit
    // field.
    if (firstFrames < 0 || leadOutFrames > kLargestFrame || leadOutFrames < firstFrames) {
        return std::nullopt;
    }

    CddbDiscId disc;
    int digitSum = 0;
    for (std::size_t i = 0; i + 1 < toc.entries.size(); ++i) {
        const std::int64_t offset = FrameOffset(toc.entries[i]);
        // A track may start exactly at the lead-out but not before frame 0 or after the lead-out.
        if (offset < 0 || offset > leadOutFrames) {
            return std::nullopt;
        }
        disc.frameOffsets.push_back(static_cast<std::int32_t>(offset));
        // Seconds are truncated, so only whole seconds add to the digit sum.
        digitSum += DigitSum(static_cast<std::int32_t>(offset / kFramesPerSecond));
    }
    disc.trackCount = static_cast<int>(disc.frameOffsets.size());
    disc.totalSeconds = static_cast<int>(leadOutFrames / kFramesPerSecond);
    // The playing time runs from the first track's start, not from frame 0, and both ends are
    // truncated to whole seconds before they are subtracted.
    const auto playingSeconds =
        static_cast<std::uint32_t>(disc.totalSeconds - static_cast<int>(firstFrames / kFramesPerSecond));
    // At most 99 tracks reach this point, so the count fits in the low byte, and the modulo keeps
    // the digit sum in the high byte.
    disc.id = (static_cast<std::uint32_t>(digitSum % 255) << 24) | (playingSeconds << 8) |
              static_cast<std::uint32_t>(disc.trackCount);
    return disc;
}

}  // namespace velomar::import::cddb
