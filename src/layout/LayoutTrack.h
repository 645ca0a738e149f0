#pragma once
// One track of the CD layout, owned by its row from the moment the row is
// inserted until the row is removed.
#include <cstdint>
#include <filesystem>
#include <string>

namespace velomar::layout {

enum class TrackKind : std::uint8_t {
    UnprobedMpeg = 0,  // added quickly by a folder search: length estimated
    Mpeg = 1,
    Wav = 2,
};

inline constexpr std::int64_t kCdBytesPerSecond = 176400;
inline constexpr std::int64_t kCdBytesPerSector = 2352;

// A probed length in CD bytes as the layout keeps it: rounded up to the next
// whole second above, so a length of exactly N seconds becomes N + 1.
constexpr std::int64_t NextWholeSecondAbove(std::int64_t cdBytes)
{
    return (cdBytes / kCdBytesPerSecond + 1) * kCdBytesPerSecond;
}

struct LayoutTrack {
    // Texts are cut to 259 bytes at a character boundary; the path never is.
    std::string title;
    std::string artist;
    std::string album;
    // Length as CD audio (44 100 Hz, 16-bit stereo), in bytes. Kept in 64
    // bits so that no long file wraps round.
    std::int64_t cdBytes = 0;
    std::filesystem::path path;
    TrackKind kind = TrackKind::UnprobedMpeg;
    std::string formatText;  // at most 255 bytes
    // Level pre-scan results, kept for later burns.
    std::int32_t scanValue = 0;
    bool peakKnown = false;
    std::int32_t peak = 0;
    bool checked = false;
    bool lengthExact = false;
    bool stereo = false;
    std::uint32_t sampleRate = 0;
};

}  // namespace velomar::layout
