#include "import/extract/DiscReader.h"

#include <algorithm>

#include "burn/verify/SectorCrc.h"

namespace velomar::import {
namespace {

std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

std::span<std::uint8_t> SectorOf(std::span<std::uint8_t> bytes, std::size_t index)
{
    return bytes.subspan(index * kAudioSectorBytes, kAudioSectorBytes);
}

}  // namespace

OffsetReader::OffsetReader(DriveRead read, std::int32_t discEnd, int offsetSamples)
    : read_(std::move(read)), discEnd_(discEnd), offset_(offsetSamples)
{
}

bool OffsetReader::Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out)
{
    const std::int64_t firstSample = std::int64_t{lba} * kSamplesPerSector + offset_;
    const std::int64_t firstSector = FloorDivide(firstSample, kSamplesPerSector);
    const auto skip = static_cast<std::size_t>(firstSample - firstSector * kSamplesPerSector) * kAudioSampleBytes;
    const std::int64_t sectors = std::int64_t{count} + (skip != 0 ? 1 : 0);
    raw_.assign(static_cast<std::size_t>(sectors) * kAudioSectorBytes, 0);
    const std::int64_t from = std::max<std::int64_t>(firstSector, 0);
    const std::int64_t to = std::min<std::int64_t>(firstSector + sectors, discEnd_);
    if (from < to) {
        const auto part = std::span(raw_).subspan(static_cast<std::size_t>(from - firstSector) * kAudioSectorBytes,
                                                  static_cast<std::size_t>(to - from) * kAudioSectorBytes);
        if (!read_(static_cast<std::int32_t>(from), static_cast<std::uint32_t>(to - from), part)) {
            return false;
        }
    }
    std::copy_n(raw_.begin() + static_cast<std::ptrdiff_t>(skip), std::size_t{count} * kAudioSectorBytes,
                out.begin());
    return true;
}

bool OffsetReader::ReadFarFrom(std::int32_t lba)
{
    if (discEnd_ <= 0) {
        return true;
    }
    const std::int32_t far = lba < discEnd_ / 2 ? discEnd_ - 1 : 0;
    std::vector<std::uint8_t> sector(kAudioSectorBytes);
    return read_(far, 1, sector);
}

SecureReader::SecureReader(OffsetReader& reader, int maxReads) : reader_(reader), maxReads_(std::max(maxReads, 2))
{
}

bool SecureReader::Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                        std::vector<std::int32_t>& unconfirmed)
{
    std::vector<std::vector<std::uint32_t>> seen(count);
    std::vector<bool> agreed(count, false);
    std::size_t first = 0;
    std::size_t end = count;
    for (int read = 0; read < maxReads_ && first < end; ++read) {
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
            const std::uint32_t crc = burn::verify::SectorCrc(sector);
            agreed[index] = std::find(seen[index].begin(), seen[index].end(), crc) != seen[index].end();
            seen[index].push_back(crc);
            std::copy(sector.begin(), sector.end(), SectorOf(out, index).begin());
        }
        while (first < end && agreed[first]) {
            ++first;
        }
        while (end > first && agreed[end - 1]) {
            --end;
        }
    }
    for (std::size_t index = first; index < end; ++index) {
        if (!agreed[index]) {
            unconfirmed.push_back(lba + static_cast<std::int32_t>(index));
        }
    }
    return true;
}

}  // namespace velomar::import
