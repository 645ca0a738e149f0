#pragma once
// Reading a disc's audio as the disc holds it, whatever the drive's read
// offset, and (securely) as often as it takes two reads to agree.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace velomar::import {

inline constexpr int kSamplesPerSector = 588;
inline constexpr std::size_t kAudioSampleBytes = 4;
inline constexpr std::size_t kAudioSectorBytes = kSamplesPerSector * kAudioSampleBytes;

// Reads `count` whole sectors of the drive from `lba` on into `out`, as the
// drive delivers them; false when the drive refuses.
using DriveRead = std::function<bool(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out)>;
// The same with the drive's C2 error pointers into `pointers`: a bit for
// each byte of `out`, the first byte's the top bit of the first.
using PointerRead = std::function<bool(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
                                       std::span<std::uint8_t> pointers)>;

// The sectors of the disc as the disc holds them. A drive whose read offset
// is +N delivers each sample N samples late (the sign of the AccurateRip
// drive list), so it is read N samples further on: one sector more is read
// at one end and the samples shifted. Samples before the disc's first sector
// or from `discEnd` on are never asked of the drive: they are the silence of
// the pre-gap and of the lead-out.
class OffsetReader {
public:
    OffsetReader(DriveRead read, std::int32_t discEnd, int offsetSamples);

    // From now on reads go through `read`, and Flagged tells which sectors
    // held a byte the drive could not correct.
    void UseErrorPointers(PointerRead read);
    bool UsesErrorPointers() const { return static_cast<bool>(pointerRead_); }

    bool Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out);
    // Whether sector `index` of the last Read held a byte the drive flagged;
    // never without error pointers.
    bool Flagged(std::size_t index) const { return index < flagged_.size() && flagged_[index]; }
    // One sector read as far from `lba` as the disc allows, so that the
    // drive's cache holds that instead of the sectors around `lba`.
    bool ReadFarFrom(std::int32_t lba);

    int Offset() const { return offset_; }
    std::int32_t DiscEnd() const { return discEnd_; }

private:
    // Marks the sectors of the last Read whose bytes, `skip` bytes into the
    // raw read, carry a pointer bit.
    void MarkFlagged(std::size_t skip, std::uint32_t count);

    DriveRead read_;
    PointerRead pointerRead_;
    std::int32_t discEnd_;
    int offset_;
    std::vector<std::uint8_t> raw_;
    std::vector<std::uint8_t> pointers_;
    std::vector<bool> flagged_;
};

// Reads a range until `agreeing` reads agree on each sector (two when
// secure, one when plain), defeating the drive's cache before every read
// after the first, and takes a sector then. A read in which the drive
// flagged the sector with a C2 error pointer never counts. The sectors still
// in doubt are read again, up to `maxReads` reads in all.
class SecureReader {
public:
    static constexpr int kDefaultMaxReads = 16;

    explicit SecureReader(OffsetReader& reader, int maxReads = kDefaultMaxReads, int agreeing = 2);

    // Fills `out` with the agreed sectors; a sector no two reads agreed on
    // holds its last read, and its LBA is appended to `unconfirmed`. False
    // when the drive refuses a read.
    bool Read(std::int32_t lba, std::uint32_t count, std::span<std::uint8_t> out,
              std::vector<std::int32_t>& unconfirmed);
    // Reads made beyond the first of each range: what securing cost.
    std::uint64_t ExtraReads() const { return extraReads_; }

private:
    OffsetReader& reader_;
    int agreeing_;
    int maxReads_;
    std::vector<std::uint8_t> pass_;
    std::uint64_t extraReads_ = 0;
};

}  // namespace velomar::import
