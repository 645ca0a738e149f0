#pragma once
// The files a CUE sheet names: found where the sheet says, or beside it
// under another source ending (a rip whose WAV files were later compressed
// to FLAC keeps its sheet), and measured by their probes.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace velomar::layout::playlist {

// The file as named, when it is a regular file; else the first regular file
// of the same name with another ending of a source kind; else nothing.
std::optional<std::filesystem::path> FindSheetFile(const std::filesystem::path& named);

// The file's length in CD samples, through the probe of its kind: exact for
// WAV, FLAC, Ogg Vorbis and Opus files, the frames counted for MP3.
std::optional<std::uint64_t> SheetFileSamples(const std::filesystem::path& file);

}  // namespace velomar::layout::playlist
