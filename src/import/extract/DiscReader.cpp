/*
 * OffsetReader turns a request for disc sectors into a drive read shifted by the sample offset,
 * asks the drive only for the part inside the disc, and copies the requested bytes out of a raw
 * buffer; with error pointers it maps their bits onto output sectors. SecureReader repeats
 * OffsetReader reads over a shrinking window of sectors in doubt, comparing sector CRCs, with a
 * ReadFarFrom before each repeat. Flagged answers only for the latest Read, so SecureReader asks
 * it right after each one.
 */
#include "import/extract/DiscReader.h"

#include <algorithm>

#include "burn/verify/SectorCrc.h"
#include "drive/mmc/ErrorPointers.h"

namespace velomar::import {
namespace {

// Rounds toward negative infinity for a positive divisor: -30 over 588 gives -1, not 0.
std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

using drive::mmc::kErrorPointerBytes;

std::span<std::uint8_t> SectorOf(std::span<std::uint8_t> bytes, std::size_t index)
{
    return bytes.subspan(index * kAudioSectorBytes, kAudioSectorBytes);
}

}  // namespace

OffsetReader::OffsetReader(DriveRead read, std::int32_t discEnd, int offsetSamples)
    : read_(std::move(read)), discEnd_(discEnd), offset_(offsetSamples)
{
}

void OffsetReader::UseErrorPointers(PointerRead read)
{
    pointerRead_ = std::move(read);
}

bool OffsetReader::Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out)
{
    const std::int64_t firstSample = std::int64_t{lba} * kSamplesPerSector + offset_;
    const std::int64_t firstSector = FloorDivide(firstSample, kSamplesPerSector);
    // Offset +30 at LBA 10 gives first sample 5910, sector 10 and a skip of 120 bytes. Offset -30
    // at LBA 0 gives sample -30, sector -1 and a skip of 558 samples, 2232 bytes. A nonzero skip
    // needs one extra sector.
    const auto skip = static_cast<std::size_t>(firstSample - firstSector * kSamplesPerSector) * kAudioSampleBytes;
    const std::int64_t sectors = std::int64_t{count} + (skip != 0 ? 1 : 0);
    // Zero-filled, so raw sectors before 0 or from discEnd on, which are never read, come out as
    // silence.
    raw_.assign(static_cast<std::size_t>(sectors) * kAudioSectorBytes, 0);
    // The silence beyond the disc's ends is never flagged.
    pointers_.assign(pointerRead_ ? raw_.size() / 8 : 0, 0);
    // `before` counts the raw sectors that lie ahead of the disc's start.
    const std::int64_t from = std::max<std::int64_t>(firstSector, 0);
    const std::int64_t to = std::min<std::int64_t>(firstSector + sectors, discEnd_);
    if (from < to) {
        const auto before = static_cast<std::size_t>(from - firstSector);
        const auto length = static_cast<std::size_t>(to - from);
        const auto part = std::span(raw_).subspan(before * kAudioSectorBytes, length * kAudioSectorBytes);
        const bool read =
            pointerRead_ ? pointerRead_(static_cast<std::int32_t>(from), static_cast<std::uint32_t>(length), part,
                                        std::span(pointers_).subspan(before * kErrorPointerBytes,
                                                                     length * kErrorPointerBytes))
                         : read_(static_cast<std::int32_t>(from), static_cast<std::uint32_t>(length), part);
        if (!read) {
            return false;
        }
    }
    // `out` must hold count whole sectors; raw_ holds the extra sector that a nonzero skip needs.
    std::copy_n(raw_.begin() + static_cast<std::ptrdiff_t>(skip), std::size_t{count} * kAudioSectorBytes,
                out.begin());
    MarkFlagged(skip, count);
    return true;
}

void OffsetReader::MarkFlagged(std::size_t skip, std::uint32_t count)
{
    // Left empty without pointers, so Flagged is then false for every index.
    flagged_.assign(pointers_.empty() ? 0 : count, false);
    // A pointer bit stands for the raw byte of the same number, so sector
    // `index` of the shifted audio is flagged when a bit of its bytes is.
    for (std::size_t byte = 0; byte < pointers_.size() * 8; ++byte) {
        // Bits before skip belong to the unused head of the first raw sector. Bits past the copied
        // span give an index of count or more, which is dropped. Example: with skip 120, byte 2472
        // falls in output sector 1.
        if ((pointers_[byte / 8] & (0x80u >> (byte % 8))) == 0 || byte < skip) {
            continue;
        }
        const std::size_t index = (byte - skip) / kAudioSectorBytes;
        if (index < flagged_.size()) {
            flagged_[index] = true;
        }
    }
}

bool OffsetReader::ReadFarFrom(std::int32_t lba)
{
    // A disc without sectors has nothing to read far away.
    if (discEnd_ <= 0) {
        return true;
    }
    // The far end is read plainly, without the offset or pointers. With discEnd 200000, LBA 1000
    // reads sector 199999 and LBA 150000 reads sector 0.
    const std::int32_t far = lba < discEnd_ / 2 ? discEnd_ - 1 : 0;
    std::vector<std::uint8_t> sector(kAudioSectorBytes);
    return read_(far, 1, sector);
}

// Agreement is clamped to 1 or 2, and at least that many reads are allowed: maxReads 0 with
// agreeing 2 becomes 2.
SecureReader::SecureReader(OffsetReader& reader, int maxReads, int agreeing)
    : reader_(reader), agreeing_(std::clamp(agreeing, 1, 2)), maxReads_(std::max(maxReads, agreeing_))
{
}

bool SecureReader::Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                        std::vector<std::int32_t>& unconfirmed)
{
    // For each sector, the CRCs of its unflagged reads; it agrees once a new CRC matches any
    // earlier one, not only the previous one.
    std::vector<std::vector<std::uint32_t>> seen(count);
    std::vector<bool> agreed(count, false);
    std::size_t first = 0;
    std::size_t end = count;
    for (int read = 0; read < maxReads_ && first < end; ++read) {
        // Every repeat counts as extra and is preceded by a far read that displaces the drive's
        // cache.
        if (read > 0) {
            ++extraReads_;
            if (!reader_.ReadFarFrom(lba)) {
                return false;
            }
        }
        // Only the stretch from the first to the last sector in doubt.
        const auto sectors = static_cast<std::uint32_t>(end - first);
        pass_.resize(std::size_t{sectors} * kAudioSectorBytes);
        if (!reader_.Read(lba + static_cast<std::int32_t>(first), sectors, pass_)) {
            return false;
        }
        for (std::size_t index = first; index < end; ++index) {
            if (agreed[index]) {
                continue;
            }
            const auto sector = SectorOf(pass_, index - first);
            std::copy(sector.begin(), sector.end(), SectorOf(out, index).begin());
            // Flagged sectors were still copied into `out`, but their CRC neither counts nor is
            // kept.
            if (reader_.Flagged(index - first)) {
                continue;
            }
            const std::uint32_t crc = burn::verify::SectorCrc(sector);
            agreed[index] =
                agreeing_ == 1 || std::find(seen[index].begin(), seen[index].end(), crc) != seen[index].end();
            seen[index].push_back(crc);
        }
        // Only the window's ends shrink. Agreed sectors between doubtful ones are read again but
        // left as they were.
        while (first < end && agreed[first]) {
            ++first;
        }
        while (end > first && agreed[end - 1]) {
            --end;
        }
    }
    // Sectors outside the final window all agreed. A count of 0 skips the loop and confirms
    // nothing.
    for (std::size_t index = first; index < end; ++index) {
        if (!agreed[index]) {
            unconfirmed.push_back(lba + static_cast<std::int32_t>(index));
        }
    }
    return true;
}

}  // namespace velomar::import
