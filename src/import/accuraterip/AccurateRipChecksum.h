#pragma once
// The AccurateRip checksums of one track, taken as its audio goes by. Each
// stereo sample (left and right 16-bit little-endian, read as one 32-bit
// word) is multiplied by its position in the track, counted from 1:
//   v1: the sum of the products, modulo 2^32;
//   v2: the sum of the high and the low 32 bits of each 64-bit product,
//       modulo 2^32.
// The disc's first track counts from position 2940 on (five sectors, less
// the one sample the database has always counted) and its last track leaves
// out its last five sectors: drives cannot all reach the disc's ends.
#include <cstdint>
#include <span>

namespace velomar::import::accuraterip {

inline constexpr std::int64_t kSamplesLeftOut = 5 * 588;
// The offset-finding checksum is taken over the one sector this far into a track.
inline constexpr std::int64_t kOffsetFindingSector = 450;

struct TrackChecksums {
    std::uint32_t v1 = 0;
    std::uint32_t v2 = 0;

    bool operator==(const TrackChecksums&) const = default;
};

class ChecksumAccumulator {
public:
    ChecksumAccumulator(std::int64_t trackSamples, bool firstTrack, bool lastTrack);

    // The next bytes of the track's audio: whole samples, in order.
    void Add(std::span<const std::uint8_t> audio);
    TrackChecksums Result() const { return checksums_; }

private:
    std::uint64_t position_ = 1;
    std::uint64_t from_;
    std::uint64_t to_;
    TrackChecksums checksums_;
};

// The checksums of a whole track at once.
TrackChecksums ChecksumsOf(std::span<const std::uint8_t> track, bool firstTrack, bool lastTrack);

// The v1 checksum of one sector's samples (positions 1 to 588): what the
// database keeps of sector 450 of every track, to find the offset between
// two pressings.
std::uint32_t SectorChecksum(std::span<const std::uint8_t> sector);

}  // namespace velomar::import::accuraterip
