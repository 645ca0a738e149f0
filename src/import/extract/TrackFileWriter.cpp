/*
 * Chooses between WAV and FLAC output from the setting and forwards each step to the writer for
 * the chosen format. Both writers are members, but Open, Write, Commit and FailureText only ever
 * reach the one matching format_.
 */
#include "import/extract/TrackFileWriter.h"

#include <string>

namespace velomar::import {

ExtractFormat ExtractFormatOf(int setting)
{
    // Any unknown setting value falls back to WAV.
    return setting == 1 ? ExtractFormat::Flac : ExtractFormat::Wav;
}

std::string_view ExtensionOf(ExtractFormat format)
{
    return format == ExtractFormat::Flac ? ".flac" : ".wav";
}

audio::VorbisComments CommentsOf(const ExtractTrack& track)
{
    return {
        {"TITLE", track.name},
        {"ARTIST", track.artist},
        {"ALBUM", track.album},
        {"TRACKNUMBER", std::to_string(track.index + 1)},
        {"TRACKTOTAL", track.trackTotal > 0 ? std::to_string(track.trackTotal) : std::string()},
        {"DATE", track.year},
        {"GENRE", track.genre},
    };
}

bool TrackFileWriter::Open(const std::filesystem::path& target, const ExtractTrack& track)
{
    return format_ == ExtractFormat::Flac ? flac_.Open(target, CommentsOf(track)) : wav_.Open(target);
}

bool TrackFileWriter::Write(std::span<const std::uint8_t> bytes)
{
    return format_ == ExtractFormat::Flac ? flac_.Write(bytes) : wav_.Write(bytes);
}

bool TrackFileWriter::Commit()
{
    // WAV output is committed as 44100 Hz, two channels.
    return format_ == ExtractFormat::Flac ? flac_.Commit() : wav_.Commit(audio::PcmFormat(44100, 2));
}

std::string TrackFileWriter::FailureText(const std::filesystem::path& shown) const
{
    return format_ == ExtractFormat::Flac ? flac_.FailureText(shown) : wav_.FailureText(shown);
}

}  // namespace velomar::import
