#pragma once
// Probing a WAV file for the CD layout from its header.
#include <filesystem>
#include <string>

#include "audio/SourceInfo.h"

namespace velomar::audio::wav {

// Reads the file's header: the source, titled by the file name. On failure
// returns false with the localized error text.
bool ProbeWavFile(const std::filesystem::path& path, ProbedSource& probed, std::string& error);

}  // namespace velomar::audio::wav
