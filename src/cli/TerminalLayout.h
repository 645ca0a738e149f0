#pragma once
// The CD layout of a command-line burn: the files and playlists named on the
// command line go through the add queue as the main window's would, in their
// order, and each file that cannot be used is reported with its reason.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "layout/CdLayout.h"

namespace velomar::cli {

struct GatheredLayout {
    std::unique_ptr<layout::CdLayout> layout;
    // One text per file that could not be added, in the program's words.
    std::vector<std::string> failures;
};

// Playlists (".m3u", ".pls") stand for the files they name.
GatheredLayout GatherLayout(const std::vector<std::filesystem::path>& sources, const app::Settings& settings,
                            app::MessageBoxPresenter& presenter);

}  // namespace velomar::cli
