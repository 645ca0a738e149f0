#pragma once
// The file an extracted track is written to: a WAV file, or a FLAC file that
// carries the disc's names as Vorbis comments. Either is made beside its
// target and takes the target's name only once it is complete.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "audio/FlacFileWriter.h"
#include "audio/WavFileWriter.h"
#include "import/extract/ExtractTrack.h"

namespace velomar::import {

enum class ExtractFormat { Wav, Flac };

// The setting ExtractFormat: 1 is FLAC, anything else WAV.
ExtractFormat ExtractFormatOf(int setting);

// ".wav" or ".flac".
std::string_view ExtensionOf(ExtractFormat format);

// TITLE, ARTIST, ALBUM, TRACKNUMBER, TRACKTOTAL, DATE and GENRE of the track.
audio::VorbisComments CommentsOf(const ExtractTrack& track);

class TrackFileWriter {
public:
    explicit TrackFileWriter(ExtractFormat format) : format_(format) {}

    bool Open(const std::filesystem::path& target, const ExtractTrack& track);
    // CD audio: 16-bit little-endian stereo, whole frames.
    bool Write(std::span<const std::uint8_t> bytes);
    bool Commit();
    // Why the last step failed, in the user's words, naming `shown`.
    std::string FailureText(const std::filesystem::path& shown) const;

private:
    ExtractFormat format_;
    audio::WavFileWriter wav_;
    audio::FlacFileWriter flac_;
};

}  // namespace velomar::import
