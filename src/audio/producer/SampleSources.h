#pragma once
// The one place where a source that is read as samples gets its reader, by
// the file's kind: WAV files are read, FLAC, Ogg Vorbis and Opus files
// decoded by their libraries. MPEG files take their own frame walk.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/codec/SampleSource.h"

namespace velomar::audio {

struct OpenedSampleSource {
    std::unique_ptr<codec::SampleSource> source;  // empty on a failure
    std::string error;                            // the localized reason, naming the file
};

// `checkSignature`: compare a FLAC stream's MD5 signature when it has been
// read to its end from its start (`convert`, `verify`).
OpenedSampleSource OpenSampleSource(const std::filesystem::path& path, bool checkSignature = false);

// Decodes a FLAC file whole and compares its MD5 signature: the localized
// text of a mismatch or of a damaged stream, or nullopt when it holds (and
// for every other kind, which carries no signature).
std::optional<std::string> CheckSourceSignature(const std::filesystem::path& path);

}  // namespace velomar::audio
