/*
 * Maps file names to source formats through the one kExtensions table. SourceExtensions exposes
 * the table, SourceFormatOf searches it, and SourcePatterns turns it into dialog filters in table
 * order. Because "ogg" and "oga" both map to Vorbis, one format can yield several patterns.
 */
#include "audio/SourceFormats.h"

#include <algorithm>
#include <array>

#include "platform/TextUtil.h"

namespace velomar::audio {

namespace {

constexpr std::array kExtensions{
    SourceExtension{"wav", SourceFormat::Wav},     SourceExtension{"mp3", SourceFormat::Mpeg},
    SourceExtension{"flac", SourceFormat::Flac},   SourceExtension{"ogg", SourceFormat::Vorbis},
    SourceExtension{"oga", SourceFormat::Vorbis},  SourceExtension{"opus", SourceFormat::Opus},
};

}  // namespace

std::span<const SourceExtension> SourceExtensions()
{
    return kExtensions;
}

SourceFormat SourceFormatOf(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    // rfind takes the last dot, so "song.mp3.wav" is WAV and a bare ".flac" still counts as FLAC.
    // A name ending in a dot yields an empty extension, which matches nothing.
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return SourceFormat::Unsupported;
    }
    const std::string extension = platform::ToLowerAscii(name.substr(dot + 1));
    // The search compares the lower-cased ending with each entry's extension field, so "MP3" and
    // "Mp3" both find the mp3 entry.
    const auto* found = std::ranges::find(kExtensions, extension, &SourceExtension::extension);
    return found == kExtensions.end() ? SourceFormat::Unsupported : found->format;
}

bool IsSourceName(const std::filesystem::path& file)
{
    return SourceFormatOf(file) != SourceFormat::Unsupported;
}

std::vector<std::string> SourcePatterns(std::span<const SourceFormat> formats)
{
    std::vector<std::string> patterns;
    for (const SourceExtension& entry : kExtensions) {
        // An empty span selects every entry, and {Vorbis} gives both "*.ogg" and "*.oga".
        if (formats.empty() || std::ranges::find(formats, entry.format) != formats.end()) {
            patterns.push_back("*." + std::string(entry.extension));
        }
    }
    return patterns;
}

bool IsSampleFormat(SourceFormat format)
{
    // WAV counts as a sample format as well, since it is read as PCM.
    return format != SourceFormat::Mpeg && format != SourceFormat::Unsupported;
}

}  // namespace velomar::audio
