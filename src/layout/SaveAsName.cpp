/*
 * Turns the name chosen in the save dialog into the path to write, and shows the warning when a
 * name is refused.
 */
#include "layout/SaveAsName.h"

#include "app/MessageBox.h"
#include "app/Texts.h"

namespace velomar::layout {

std::optional<std::filesystem::path> SaveAsPath(const std::filesystem::path& chosen, playlist::PlaylistKind filterKind)
{
    if (chosen.empty() || !chosen.has_filename()) {
        return std::nullopt;
    }
    if (!chosen.has_extension()) {
        auto withExtension = chosen;
        // e.g. "mix" with the PLS filter becomes "mix.pls", and with an Unknown filter it becomes
        // "mix.m3u".
        withExtension += filterKind == playlist::PlaylistKind::Pls   ? ".pls"
                         : filterKind == playlist::PlaylistKind::Cue ? ".cue"
                                                                     : ".m3u";
        return withExtension;
    }
    // A name that has an extension is kept only if PlaylistKindOf recognises it; the filter plays
    // no part then.
    if (playlist::PlaylistKindOf(chosen) == playlist::PlaylistKind::Unknown) {
        return std::nullopt;
    }
    return chosen;
}

void ShowRefusedSaveName(const std::filesystem::path& chosen, app::MessageBoxPresenter& presenter)
{
    presenter.Show(app::LangFormat(app::kTextNotAPlaylistName, {chosen.filename().string()}), "Velomar",
                   {app::MessageButtons::Ok, app::MessageIcon::Warning});
}

}  // namespace velomar::layout
