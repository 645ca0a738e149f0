#pragma once
// Where the sectors of a recorded disc come from: stretches of BIN files and
// stretches of silence, laid end to end from LBA 0.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace velomar::drive::emulated {

inline constexpr std::size_t kSectorBytes = 2352;

struct SectorStretch {
    std::int32_t firstLba = 0;
    std::int32_t sectors = 0;
    std::filesystem::path file;    // empty for silence
    std::uint64_t fileSector = 0;  // the file's sector at firstLba
};

class SectorSource {
public:
    SectorSource() = default;
    explicit SectorSource(std::vector<SectorStretch> stretches);

    // Fills `out` (count * 2352 bytes) with the sectors from `lba` on; a file
    // shorter than its stretch reads as silence past its end. False when a
    // file cannot be read.
    bool Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out) const;

    const std::vector<SectorStretch>& Stretches() const { return stretches_; }

private:
    bool ReadStretch(const SectorStretch& stretch, std::int32_t lba, std::uint32_t count,
                     std::span<std::uint8_t> out) const;

    std::vector<SectorStretch> stretches_;
};

}  // namespace velomar::drive::emulated
