/*
 * Walks one folder's entries and hands each MPEG file to the probes for an estimate from its size,
 * as a background run that can be stopped.
 */
#include "layout/FolderListing.h"

#include <utility>

#include "layout/FolderSearchEntries.h"
#include "layout/FolderSearchMatch.h"

namespace velomar::layout {

int ListFolderFiles(const std::filesystem::path& folder, std::stop_token stop, SourceProbes& probes,
                    platform::MessageTarget& mainWindow)
{
    int sent = 0;
    for (const auto& entry : ReadFolderEntries(folder)) {
        // The stop request is checked before each entry, so a stopped run sends nothing more,
        // though some files may already have been sent.
        if (stop.stop_requested()) {
            break;
        }
        if (entry.kind == EntryKind::RegularFile && HasMpegExtension(entry.path)) {
            probes.EstimateMpeg(entry.path, entry.size, mainWindow);
            ++sent;
        }
    }
    return sent;
}

std::unique_ptr<FolderRun> StartFolderListing(std::filesystem::path folder, SourceProbes& probes,
                                              platform::MessageTarget& mainWindow)
{
    // The folder is moved into the lambda, while probes and the main window are captured by
    // reference and must outlive the run.
    return std::make_unique<FolderRun>(
        [folder = std::move(folder), &probes, &mainWindow](std::stop_token stop) {
            ListFolderFiles(folder, std::move(stop), probes, mainWindow);
        });
}

}  // namespace velomar::layout
