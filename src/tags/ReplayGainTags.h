#pragma once
// The level a file's own tags give, for loudness levelling without a measure:
// ReplayGain's REPLAYGAIN_TRACK_GAIN/_PEAK and REPLAYGAIN_ALBUM_GAIN/_PEAK
// (ID3v2 TXXX frames or an APE tag in an MP3, Vorbis comments in FLAC, Ogg
// Vorbis and Opus) and Opus's R128_TRACK_GAIN / R128_ALBUM_GAIN.
#include <filesystem>
#include <optional>
#include <string_view>

namespace velomar::tags {

// The loudness every gain here is reckoned from, in LUFS: ReplayGain 2.0's.
inline constexpr double kReplayGainReference = -18.0;

struct TaggedGain {
    double gainDb = 0;            // brings the audio to kReplayGainReference
    std::optional<double> peak;   // the largest sample, 1.0 = full scale
};

struct ReplayGainTags {
    std::optional<TaggedGain> track;
    std::optional<TaggedGain> album;
};

// Empty when the file has no such tags, or cannot be read. A gain or peak
// that is not a number, or lies far outside what any tool writes, counts as
// absent.
ReplayGainTags ReadReplayGainTags(const std::filesystem::path& file);

// "-6.20 dB", "+1.5", "-3.1 db": the dB figure of a REPLAYGAIN_*_GAIN text.
std::optional<double> ParseGainText(std::string_view text);
// "0.988525": a REPLAYGAIN_*_PEAK text.
std::optional<double> ParsePeakText(std::string_view text);
// "-1234": an R128_*_GAIN text, Q7.8 dB against -23 LUFS, as a gain against
// kReplayGainReference.
std::optional<double> ParseR128GainText(std::string_view text);

}  // namespace velomar::tags
