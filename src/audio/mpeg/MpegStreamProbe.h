#pragma once
// Probing an MP3 file for the CD layout: measured by counting its frames when
// the user adds it, or estimated from its size when a folder search finds it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "audio/SourceInfo.h"

namespace velomar::audio::mpeg {

// Measures the file: its exact length, channels, rate and info text, with
// the tag's texts. On failure returns false with the localized error text.
bool ProbeMpegFile(const std::filesystem::path& path, std::uint32_t watchDog, ProbedSource& probed,
                   std::string& error);

// A source whose length is estimated from the file's length alone, as
// 128 kbit/s MPEG-1 Layer III at 44 100 Hz.
ProbedSource EstimateMpegFile(const std::filesystem::path& path, std::uintmax_t fileLength);

}  // namespace velomar::audio::mpeg
