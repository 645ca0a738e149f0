/*
 * Lists one folder's searchable sound files. ListFolderFiles walks the folder's entries in name
 * order and hands each regular file of a searched format to the probes, which estimate it for the
 * main window; no size minimum applies and sub-folders are not entered. StartFolderListing runs
 * this in a FolderRun.
 */
#include "layout/search/FolderListing.h"

#include <utility>

#include "layout/search/FolderSearchEntries.h"
#include "layout/search/FolderSearchMatch.h"

namespace velomar::layout::search {

int ListFolderFiles(const std::filesystem::path& folder, std::stop_token stop, add::SourceProbes& probes,
                    platform::MessageTarget& mainWindow)
{
    int sent = 0;
    for (const auto& entry : ReadFolderEntries(folder)) {
        // Checked before each entry; files already handed on stay handed on.
        if (stop.stop_requested()) {
            break;
        }
        if (entry.kind == EntryKind::RegularFile && IsSearchedSource(entry.path)) {
            probes.EstimateSource(entry.path, entry.size, mainWindow);
            ++sent;
        }
    }
    return sent;
}

std::unique_ptr<FolderRun> StartFolderListing(std::filesystem::path folder, add::SourceProbes& probes,
                                              platform::MessageTarget& mainWindow)
{
    return std::make_unique<FolderRun>(
        [folder = std::move(folder), &probes, &mainWindow](std::stop_token stop) {
            ListFolderFiles(folder, std::move(stop), probes, mainWindow);
        });
}

}  // namespace velomar::layout::search
