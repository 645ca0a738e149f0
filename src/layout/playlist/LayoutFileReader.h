#pragma once
// Reading any layout file by its ending: an M3U or PLS playlist, or a CUE
// sheet. A playlist may name CUE sheets too: a sheet stands for all its
// tracks, and "SHEET.cue#N" (as the playlist writers put a row of a sheet)
// for its track N alone.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "layout/playlist/PlaylistEntry.h"

namespace velomar::layout::playlist {

struct LayoutFileRead {
    // Nothing when the file cannot be read or is refused.
    std::optional<std::vector<PlaylistEntry>> entries;
    // Why a CUE sheet, its own or one a playlist names, was refused; empty
    // when the file itself could not be read (the caller says so).
    std::string error;
};

LayoutFileRead ReadLayoutFile(const std::filesystem::path& file);

// How a playlist names track `number` of the CUE sheet `sheet`.
std::string SheetTrackEntry(const std::filesystem::path& sheet, int number);

}  // namespace velomar::layout::playlist
