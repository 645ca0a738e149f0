#pragma once
// The texts of an MP3 file: its ID3 tag's, or its file name for a title.
#include <filesystem>

#include "audio/SourceInfo.h"

namespace velomar::audio::mpeg {

// The tag's title, artist and album; without a title in the tag, the file
// name without folder and extension.
SourceTexts ReadMpegTexts(const std::filesystem::path& path);

}  // namespace velomar::audio::mpeg
