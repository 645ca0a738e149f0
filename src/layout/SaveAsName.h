#pragma once
// The name a layout is saved under. The save dialog's filter names the
// format; a name typed without an extension gets the filter's, and a name
// with an extension that is no playlist's is refused, so that a save never
// silently writes nothing.
#include "app/MessageBox.h"
#include "layout/playlist/PlaylistKind.h"

#include <filesystem>
#include <optional>

namespace velomar::layout {

// The path to save to, or nothing when the name is refused. `filterKind` is
// the format of the filter chosen in the dialog (Unknown: M3U).
std::optional<std::filesystem::path> SaveAsPath(const std::filesystem::path& chosen, playlist::PlaylistKind filterKind);

// Shows message 490 for a refused name.
void ShowRefusedSaveName(const std::filesystem::path& chosen, app::MessageBoxPresenter& presenter);

}  // namespace velomar::layout
