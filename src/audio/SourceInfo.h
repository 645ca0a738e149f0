#pragma once
// What the audio side knows of one source file once it has been probed: its
// kind, its length as CD audio, its format and the level pre-scan's results.
// Whoever keeps a list of sources (the layout, a burn) adds its own texts and
// state around this record.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "disc/CdGeometry.h"

namespace velomar::audio {

enum class SourceKind : std::uint8_t {
    UnprobedMpeg = 0,  // found by a folder search: length estimated
    Mpeg = 1,
    Wav = 2,
    Flac = 3,
    Vorbis = 4,
    Opus = 5,
};

// A probed length in CD bytes as the layout keeps it: rounded up to the next
// whole second above, so a length of exactly N seconds becomes N + 1.
constexpr std::int64_t NextWholeSecondAbove(std::int64_t cdBytes)
{
    return (cdBytes / disc::kCdBytesPerSecond + 1) * disc::kCdBytesPerSecond;
}

// A stretch of a file that stands as a source of its own: a track of a CUE
// sheet. Counted in CD samples (frames at 44 100 Hz) from the file's start,
// as the sheet's times are; a file at another rate is cut at the same times.
struct SourceRange {
    std::uint64_t startSample = 0;
    // Up to the file's end when empty.
    std::optional<std::uint64_t> sampleCount;

    bool operator==(const SourceRange&) const = default;
};

// The source frames at `sourceRate` Hz before CD sample `cdSample`.
constexpr std::uint64_t SourceFramesAt(std::uint64_t cdSample, std::uint32_t sourceRate)
{
    return sourceRate == disc::kCdSampleRate ? cdSample : cdSample * sourceRate / disc::kCdSampleRate;
}

struct SourceInfo {
    std::filesystem::path path;  // never cut
    // Only this stretch of the file is the source; the whole file when empty.
    std::optional<SourceRange> range;
    SourceKind kind = SourceKind::UnprobedMpeg;
    // Length as CD audio (44 100 Hz, 16-bit stereo), in bytes. Kept in 64
    // bits so that no long file wraps round.
    std::int64_t cdBytes = 0;
    bool lengthExact = false;
    // Two channels as the file holds them. A file of more channels is burned
    // down-mixed, and is no more CD audio's own format than a mono file.
    bool stereo = false;
    std::uint16_t channels = 0;  // as the file holds them; 0 when not probed
    // The samples of each channel at the file's own rate, where the probe
    // counts them exactly (WAV, FLAC, Ogg Vorbis, Opus); else 0.
    std::uint64_t sourceFrames = 0;
    std::uint32_t sampleRate = 0;
    std::string formatText;  // at most 255 bytes
    // Level pre-scan results, kept for later burns.
    std::int32_t scanValue = 0;
    bool peakKnown = false;
    std::int32_t peak = 0;
};

// The texts a source carries itself: the tag's, or the file name for a title.
// Each is cut to 259 bytes at a character boundary.
struct SourceTexts {
    std::string title;
    std::string artist;
    std::string album;
};

struct ProbedSource {
    SourceInfo source;
    SourceTexts texts;
};

}  // namespace velomar::audio
