/*
 * Searches a folder tree on a worker thread. TreeSearch walks folders depth first in name order
 * and records the identity of each folder it enters, so that each folder is searched once. Every
 * regular sound file that is large enough and matches the query goes to the probes for an
 * estimate. StartFolderSearch then posts the count with the run's number, so the panel can ignore
 * the report of a superseded run.
 */
#include "layout/search/FolderSearch.h"

#include <set>
#include <utility>

#include "layout/search/FolderSearchEntries.h"
#include "platform/MessageIds.h"

namespace velomar::layout::search {

namespace {

class TreeSearch {
public:
    TreeSearch(const SearchQuery& query, std::stop_token stop, add::SourceProbes& probes,
               platform::MessageTarget& mainWindow)
        : query_(query), stop_(std::move(stop)), probes_(probes), mainWindow_(mainWindow)
    {
    }

    int Run(const std::filesystem::path& root)
    {
        // A root that is not a readable folder yields zero found; the finished message is still
        // posted.
        if (const auto identity = IdentityOf(root)) {
            // The root is recorded before the walk, so a link inside it that leads back to the
            // root is not entered.
            searched_.insert(*identity);
            SearchFolder(root);
        }
        return found_;
    }

private:
    // False once the search is asked to stop.
    bool SearchFolder(const std::filesystem::path& folder)
    {
        for (const auto& entry : ReadFolderEntries(folder)) {
            if (stop_.stop_requested()) {
                return false;
            }
            if (entry.kind == EntryKind::Folder) {
                // A folder seen before is skipped. A false return means a stop, and it ends every
                // enclosing level of the walk too.
                if (searched_.insert(entry.identity).second && !SearchFolder(entry.path)) {
                    return false;
                }
            } else if (entry.kind == EntryKind::RegularFile) {
                ConsiderFile(entry);
            }
        }
        return true;
    }

    void ConsiderFile(const FolderEntry& file)
    {
        // The size test comes first; the limit is exclusive, so a file of exactly 64000 bytes is
        // skipped.
        if (file.size <= kSearchMinimumFileBytes || !IsSearchedSource(file.path)) {
            return;
        }
        // The tags are read only if MatchesSearch calls the lambda.
        if (MatchesSearch(query_, file.path, [&] { return probes_.ReadTags(file.path); })) {
            probes_.EstimateSource(file.path, file.size, mainWindow_);
            ++found_;
        }
    }

    const SearchQuery& query_;
    std::stop_token stop_;
    add::SourceProbes& probes_;
    platform::MessageTarget& mainWindow_;
    std::set<FolderIdentity> searched_;
    int found_ = 0;
};

}  // namespace

int SearchFolderTree(const SearchParameters& parameters, std::stop_token stop, add::SourceProbes& probes,
                     platform::MessageTarget& mainWindow)
{
    return TreeSearch(parameters.query, std::move(stop), probes, mainWindow).Run(parameters.folder);
}

std::unique_ptr<FolderRun> StartFolderSearch(SearchParameters parameters, std::intptr_t runNumber,
                                             add::SourceProbes& probes, platform::MessageTarget& mainWindow)
{
    return std::make_unique<FolderRun>(
        [parameters = std::move(parameters), runNumber, &probes, &mainWindow](std::stop_token stop) {
            const int found = SearchFolderTree(parameters, std::move(stop), probes, mainWindow);
            // Posted even after a stop, with the number found so far.
            mainWindow.Post(platform::Message{platform::WM_SEARCH_FINISHED, found, runNumber, {}, {}});
        });
}

}  // namespace velomar::layout::search
