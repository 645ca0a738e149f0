#pragma once
// The probe of a FLAC, Ogg Vorbis or Opus file: its exact length as CD audio,
// its rate and channels, the format text and the tag's texts.
#include <filesystem>
#include <string>

#include "audio/SourceInfo.h"

namespace velomar::audio::codec {

// The CD bytes `frames` frames at `sampleRate` Hz become: whole CD frames of
// 4 bytes, the part of one the rate conversion leaves out not counted.
std::int64_t CdBytesForFrames(std::uint64_t frames, std::uint32_t sampleRate);

// Fills `probed` (the length rounded as the layout keeps it) or returns false
// with the localized reason, naming the file. The kind follows the name.
bool ProbeCodedFile(const std::filesystem::path& path, ProbedSource& probed, std::string& error);

}  // namespace velomar::audio::codec
