/*
 * Answers reads from a list of stretches, each mapping a run of LBAs to sectors of a file or to
 * silence. Read zero-fills the whole buffer, clips each stretch to the requested range and lets
 * ReadStretch copy the overlap from its file. Gaps, silent stretches and short files therefore
 * read as zeros.
 */
#include "drive/emulated/SectorSource.h"

#include <algorithm>
#include <fstream>

namespace velomar::drive::emulated {

SectorSource::SectorSource(std::vector<SectorStretch> stretches) : stretches_(std::move(stretches)) {}

bool SectorSource::Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out) const
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const std::int64_t end = std::int64_t{lba} + count;
    for (const SectorStretch& stretch : stretches_) {
        // For example, lba 100 with count 10 against a stretch of 20 sectors from 105 overlaps in
        // 105..109: five sectors at byte offset 5 * 2352 of out.
        const std::int64_t first = std::max<std::int64_t>(lba, stretch.firstLba);
        const std::int64_t last =
            std::min<std::int64_t>(end, std::int64_t{stretch.firstLba} + stretch.sectors);
        if (first >= last || stretch.file.empty()) {
            continue;
        }
        const auto offset = static_cast<std::size_t>(first - lba) * kSectorBytes;
        const auto sectors = static_cast<std::uint32_t>(last - first);
        if (!ReadStretch(stretch, static_cast<std::int32_t>(first), sectors,
                         out.subspan(offset, sectors * kSectorBytes))) {
            return false;
        }
    }
    return true;
}

bool SectorSource::ReadStretch(const SectorStretch& stretch, std::int32_t lba, std::uint32_t count,
                               std::span<std::uint8_t> out) const
{
    std::ifstream in(stretch.file, std::ios::binary);
    if (!in) {
        return false;
    }
    // In that example, LBA 107 of the stretch is file sector fileSector + 2.
    const std::uint64_t sector = stretch.fileSector + static_cast<std::uint64_t>(lba - stretch.firstLba);
    in.seekg(static_cast<std::streamoff>(sector * kSectorBytes));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count * kSectorBytes));
    // A short read is the padding of the file's last sector: the rest stays silent.
    return !in.bad();
}

}  // namespace velomar::drive::emulated
