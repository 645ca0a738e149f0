#pragma once
// Saving the layout as a CUE sheet: the checked rows in disc order, each a
// TRACK. A row read from a sheet keeps its stretch of the file, its indices,
// pre-gaps, ISRC, flags and texts, so that the sheet read back gives the
// same rows; any other row is its whole file. Files below the sheet's folder
// are named relative to it.
#include <filesystem>
#include <span>
#include <string>

#include "layout/LayoutTrack.h"

namespace velomar::layout::playlist {

std::string CueSheetText(std::span<const LayoutTrack* const> tracks, const std::filesystem::path& sheet);

}  // namespace velomar::layout::playlist
