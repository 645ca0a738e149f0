#pragma once
// The AccurateRip checksums and database records written again for the
// tests, from the definitions rather than from the program's code: the
// checksums summed over the counted range in 64 bits and cut to 32 at the
// end, and dBAR records laid out byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace velomar::import::test {

struct IndependentChecksums {
    std::uint32_t v1 = 0;
    std::uint32_t v2 = 0;
};

// `track`: 16-bit stereo samples, little-endian. The first track counts
// from sample 2940 (1-based), the last leaves out its last 2940 samples.
inline IndependentChecksums IndependentChecksumsOf(const std::string& track, bool first, bool last)
{
    const std::uint64_t samples = track.size() / 4;
    const std::uint64_t from = first ? 2940 : 1;
    const std::uint64_t to = last ? (samples > 2940 ? samples - 2940 : 0) : samples;
    std::uint64_t sum1 = 0;
    std::uint64_t sum2 = 0;
    for (std::uint64_t position = from; position <= to; ++position) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(track.data() + (position - 1) * 4);
        const std::uint64_t sample = std::uint64_t{bytes[0]} + (std::uint64_t{bytes[1]} << 8) +
                                     (std::uint64_t{bytes[2]} << 16) + (std::uint64_t{bytes[3]} << 24);
        const std::uint64_t product = sample * position;
        sum1 += product;
        sum2 += (product >> 32) + (product & 0xFFFFFFFFu);
    }
    return {static_cast<std::uint32_t>(sum1 & 0xFFFFFFFFu), static_cast<std::uint32_t>(sum2 & 0xFFFFFFFFu)};
}

inline void AppendLittle(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>((value >> shift) & 0xFFu);
    }
}

struct IndependentEntry {
    int confidence = 0;
    std::uint32_t checksum = 0;
    std::uint32_t sector450 = 0;
};

// One record of a dBAR file.
inline std::string DbarRecord(std::uint32_t added, std::uint32_t multiplied, std::uint32_t cddb,
                              const std::vector<IndependentEntry>& entries)
{
    std::string bytes(1, static_cast<char>(entries.size()));
    AppendLittle(bytes, added);
    AppendLittle(bytes, multiplied);
    AppendLittle(bytes, cddb);
    for (const IndependentEntry& entry : entries) {
        bytes += static_cast<char>(entry.confidence);
        AppendLittle(bytes, entry.checksum);
        AppendLittle(bytes, entry.sector450);
    }
    return bytes;
}

}  // namespace velomar::import::test
