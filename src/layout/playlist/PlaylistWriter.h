#pragma once
// Saving the layout as a playlist: the checked tracks in disc order, each
// with its display title and whole seconds, or as a CUE sheet
// (CueSheetWriter.h). Text with bare line feeds. A row of a CUE sheet is
// listed as "SHEET.cue#N", its sheet's track N.
#include "app/MessageBox.h"
#include "layout/CdLayout.h"
#include "layout/LayoutTrack.h"

#include <filesystem>
#include <span>
#include <string>

namespace velomar::layout::playlist {

// The bytes of the files. Tracks whose path holds a line break cannot be
// listed (a reader would take each part for an entry) and are left out.
std::string M3uText(std::span<const LayoutTrack* const> tracks);
std::string PlsText(std::span<const LayoutTrack* const> tracks);

// Replace `file` with the layout's checked tracks. On success the layout is
// named after the file and no longer modified; on failure the old file and
// the layout are untouched and the user is told. Returns whether it was saved.
bool WriteM3u(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter);
bool WritePls(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter);
bool WriteCueSheet(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter);

// The writer the file's extension selects; an unknown extension writes and
// reports nothing and returns false.
bool WritePlaylist(CdLayout& layout, const std::filesystem::path& file, app::MessageBoxPresenter& presenter);

}  // namespace velomar::layout::playlist
