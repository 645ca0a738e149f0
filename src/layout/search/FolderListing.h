#pragma once
// The folder listing: when a folder is selected in the search panel's tree,
// its MP3 files (this folder only, any size, no text to match) are sent to
// the main window as unchecked rows with estimated lengths.
#include <filesystem>
#include <memory>
#include <stop_token>

#include "layout/add/AddQueueProbes.h"
#include "layout/search/FolderSearchThread.h"
#include "platform/Messages.h"

namespace velomar::layout::search {

// Sends the folder's regular files whose names end in ".mp3", in any case,
// in name order, and returns how many were sent. Stops at the next file once
// asked.
int ListFolderFiles(const std::filesystem::path& folder, std::stop_token stop, add::SourceProbes& probes,
                    platform::MessageTarget& mainWindow);

// Runs ListFolderFiles on a thread of its own.
std::unique_ptr<FolderRun> StartFolderListing(std::filesystem::path folder, add::SourceProbes& probes,
                                              platform::MessageTarget& mainWindow);

}  // namespace velomar::layout::search
