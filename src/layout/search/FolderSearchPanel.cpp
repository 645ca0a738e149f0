/*
 * Runs the search panel's two background jobs, the tree search and the folder listing, each in a
 * FolderRun it owns. Starting either job first ends the one of its kind and removes the unchecked
 * rows. searchRunNumber_ tells the finished report of the current search from that of an earlier
 * one. The destructor ends both runs before the panel's references go away.
 */
#include "layout/search/FolderSearchPanel.h"

#include <utility>

#include "app/TextIds.h"
#include "layout/search/FolderListing.h"

namespace velomar::layout::search {

namespace {

constexpr app::MessageBoxStyle kInformation{app::MessageButtons::Ok, app::MessageIcon::Information};

void EndRun(std::unique_ptr<FolderRun>& run, SearchPanelWindow& window)
{
    if (run) {
        // Pending window work is dispatched while waiting for the run to end.
        run->StopAndWait([&window] { window.DispatchPending(); });
        run.reset();
    }
}

}  // namespace

FolderSearchPanel::FolderSearchPanel(platform::MessageTarget& mainWindow, add::SourceProbes& probes,
                                     SearchPanelWindow& window, app::MessageBoxPresenter& presenter)
    : mainWindow_(mainWindow), probes_(probes), window_(window), presenter_(presenter)
{
}

FolderSearchPanel::~FolderSearchPanel()
{
    StopListing();
    EndSearch();
}

bool FolderSearchPanel::SearchNow(const std::filesystem::path& folder, const SearchQuery& query)
{
    // Unlike StopSearch, this waits for the old run to end before a new one starts.
    EndSearch();
    ClearSearchResult();
    if (folder.empty()) {
        app::LangMessageBox(presenter_, app::kTextNoFolderToSearch, kInformation);
        return false;
    }
    searching_ = true;
    // Each run gets a new number, which its finished report carries back.
    search_ = StartFolderSearch(SearchParameters{folder, query}, ++searchRunNumber_, probes_, mainWindow_);
    return true;
}

void FolderSearchPanel::StopSearch()
{
    if (search_) {
        // Only asks the run to stop; it still posts its report, which OnSearchFinished accepts
        // while the number is current.
        search_->RequestStop();
    }
    searching_ = false;
}

void FolderSearchPanel::OnSearchFinished(std::intptr_t found, std::intptr_t runNumber)
{
    // Reports from superseded runs are ignored.
    if (runNumber != searchRunNumber_) {
        return;
    }
    StopSearch();
    // A run stopped by the user keeps its number, so if it had found nothing this message still
    // appears.
    if (found == 0) {
        app::LangMessageBox(presenter_, app::kTextNothingFound, kInformation);
    }
}

void FolderSearchPanel::ListFolder(const std::filesystem::path& folder, bool listFiles)
{
    // When listing is off, nothing happens, and a running listing is not stopped either.
    if (!listFiles) {
        return;
    }
    StopListing();
    if (folder.empty()) {
        return;
    }
    // This removes the unchecked rows but leaves a running search going.
    ClearSearchResult();
    listing_ = StartFolderListing(folder, probes_, mainWindow_);
}

void FolderSearchPanel::ClearSearchResult()
{
    StopListing();
    window_.RemoveUncheckedRows();
}

void FolderSearchPanel::StopListing()
{
    EndRun(listing_, window_);
}

// Stops the search run and waits for its end: its rows and its report are
// delivered before anything new starts.
void FolderSearchPanel::EndSearch()
{
    EndRun(search_, window_);
    searching_ = false;
}

}  // namespace velomar::layout::search
