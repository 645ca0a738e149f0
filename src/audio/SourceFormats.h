#pragma once
// The one list of the file kinds Velomar takes as sources, by the ending of
// their names. Every place that accepts, filters or dispatches a source asks
// here, so that a new kind is added once.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::audio {

enum class SourceFormat { Mpeg, Wav, Flac, Vorbis, Opus, Unsupported };

struct SourceExtension {
    std::string_view extension;  // lower case, without the dot
    SourceFormat format;
};

// Every accepted ending, in the order the file dialogs list them.
std::span<const SourceExtension> SourceExtensions();

// By the text after the last dot of the file name, in any case; a name
// without a dot, or with another ending, is unsupported.
SourceFormat SourceFormatOf(const std::filesystem::path& file);

bool IsSourceName(const std::filesystem::path& file);

// "*.flac" and the like, for the formats given (all when empty).
std::vector<std::string> SourcePatterns(std::span<const SourceFormat> formats = {});

// Decoded by a library into samples (FLAC, Vorbis, Opus) or read as PCM (WAV):
// everything but MPEG, which has its own frame walk.
bool IsSampleFormat(SourceFormat format);

}  // namespace velomar::audio
