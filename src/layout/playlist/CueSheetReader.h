#pragma once
// Reading a CUE sheet as a source: each TRACK becomes a row that plays its
// stretch of the named file, to the sample, with what the sheet says of it
// (indices, pre-gaps, ISRC, flags, texts) and of the disc (catalog number,
// album texts). The forms the common rippers write are read: one file for
// the disc or one per track, gaps left in the track before (INDEX 00 in the
// previous file) or left out, a hidden track before track 1's INDEX 01,
// PREGAP and POSTGAP. A sheet with a fault is refused whole, its message
// naming the line, so nothing of it is half added.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/playlist/PlaylistEntry.h"

namespace velomar::layout::playlist {

struct CueSheetRead {
    std::vector<PlaylistEntry> entries;
    // The localized reason the sheet is refused; empty when it was read.
    std::string error;
};

// A named file's length in CD samples (44 100 Hz frames); nothing when it
// cannot be read as a source.
using FileSamplesProbe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

// The sheet's text as its bytes are: UTF-8, or else Latin-1. `sheet` is
// where it is stored, which file names start from.
CueSheetRead ParseCueSheet(std::string_view bytes, const std::filesystem::path& sheet,
                           const FileSamplesProbe& fileSamples);

// The sheet in `sheet`, its files measured by their probes.
CueSheetRead ReadCueSheetFile(const std::filesystem::path& sheet);

// The text as UTF-8: itself when it is UTF-8, else read as Latin-1. A byte
// order mark is left out.
std::string SheetTextAsUtf8(std::string_view bytes);

}  // namespace velomar::layout::playlist
