#pragma once
// The folder search: walks a folder tree for MP3 files larger than
// kSearchMinimumFileBytes that match the search text, and sends each to the
// main window as an unchecked row with an estimated length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>

#include "layout/add/AddQueueProbes.h"
#include "layout/search/FolderSearchMatch.h"
#include "layout/search/FolderSearchThread.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

namespace velomar::layout::search {

struct SearchParameters {
    std::filesystem::path folder;
    SearchQuery query;
};

// Searches the tree depth first, each folder's entries in name order, and
// returns the number of files sent. Only regular files are looked at; a
// folder reached twice (through a symbolic link, say) is searched once, so a
// link that loops back ends. Stops at the next entry once asked.
int SearchFolderTree(const SearchParameters& parameters, std::stop_token stop, add::SourceProbes& probes,
                     platform::MessageTarget& mainWindow);

// Runs SearchFolderTree on a thread of its own and then posts
// platform::WM_SEARCH_FINISHED with `runNumber`.
std::unique_ptr<FolderRun> StartFolderSearch(SearchParameters parameters, std::intptr_t runNumber,
                                             add::SourceProbes& probes, platform::MessageTarget& mainWindow);

}  // namespace velomar::layout::search
