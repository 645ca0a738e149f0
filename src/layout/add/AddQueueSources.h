#pragma once
// The user's ways of queueing files: the Add Files dialog and a drop on the
// main window. The dialog and the drop target are the window's; what they
// hand over is queued here.
#include <filesystem>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "layout/add/AddQueue.h"

namespace velomar::layout::add {

// One choice of the Add Files dialog's type box.
struct FileTypeFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// Sound files (every kind Velomar takes), MP3 files, Wave files (messages
// 315 to 317), FLAC, Ogg Vorbis and Opus files (696), CUE sheets (774).
std::vector<FileTypeFilter> AddFilesFilters();

// The requests for the files the user adds or drops, checked, in their
// order: a CUE sheet stands for its tracks. A sheet that cannot be read is
// left out whole, and the presenter shows why (naming its line).
std::vector<AddRequest> RequestsForFiles(const std::vector<std::filesystem::path>& files,
                                         app::MessageBoxPresenter& presenter);

// Queues the files chosen in the dialog, checked, in the dialog's order, and
// returns the folder the dialog opens in next time ("SourcePath"): the last
// file's, or `sourcePath` unchanged when nothing was chosen.
std::filesystem::path QueueChosenFiles(AddQueue& queue, const std::vector<std::filesystem::path>& files,
                                       const std::filesystem::path& sourcePath);

// Queues dropped names, checked, in the drop's order: folders and files of
// any type alike, for the worker refuses what it cannot use.
void QueueDroppedFiles(AddQueue& queue, const std::vector<std::filesystem::path>& names);

}  // namespace velomar::layout::add
