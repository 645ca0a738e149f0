#pragma once
// The logic of the search panel: Search Now!, Stop Search, the search's end,
// the folder listing on a selection in the folder tree, and Clear Search
// Result. The panel's widgets are the main window's; it calls these and shows
// Stop Search while Searching() is true.
//
// At most one search and one listing run at a time, each with its own
// parameters and stop signal; a new run starts only after the old one has
// ended, so neither an old run's rows nor its late report reach a new one.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/MessageBox.h"
#include "layout/add/AddQueueProbes.h"
#include "layout/search/FolderSearch.h"
#include "layout/search/FolderSearchMatch.h"
#include "layout/search/FolderSearchThread.h"
#include "platform/Messages.h"

namespace velomar::layout::search {

// What the panel needs of the main window.
class SearchPanelWindow {
public:
    virtual ~SearchPanelWindow() = default;
    // Removes the unchecked rows that searches and listings brought in,
    // releasing their tracks; checked rows and the user's own rows stay.
    virtual void RemoveUncheckedRows() = 0;
    // Delivers the window's pending messages (see DispatchPending).
    virtual void DispatchPending() = 0;
};

class FolderSearchPanel {
public:
    // Runs send their rows to `mainWindow`; everything must outlive the panel.
    FolderSearchPanel(platform::MessageTarget& mainWindow, add::SourceProbes& probes,
                      SearchPanelWindow& window, app::MessageBoxPresenter& presenter);
    // Ends the runs, delivering the window's messages while they end.
    ~FolderSearchPanel();
    FolderSearchPanel(const FolderSearchPanel&) = delete;
    FolderSearchPanel& operator=(const FolderSearchPanel&) = delete;

    // Ends any listing and search, clears the search result and starts a
    // search of `folder`. Files queued for adding (Add Files, a playlist, an
    // extraction) are the user's and stay queued. Without a folder it
    // shows message 267 and returns false.
    bool SearchNow(const std::filesystem::path& folder, const SearchQuery& query);
    // Asks the search to stop; it still reports its end.
    void StopSearch();
    // The handler of platform::WM_SEARCH_FINISHED: ends the searching state and,
    // when nothing was found, shows message 286. The report of a run other
    // than the latest is ignored.
    void OnSearchFinished(std::intptr_t found, std::intptr_t runNumber);
    // The folder tree's selection changed: when `listFiles` (the setting
    // "ListFile") is set, lists the folder's MP3 files in place of the search
    // result. An empty path (an item with no folder) lists nothing.
    void ListFolder(const std::filesystem::path& folder, bool listFiles);
    // Ends the listing and removes the search's unchecked rows; the add
    // queue is left alone.
    void ClearSearchResult();
    // Asks the listing to stop and waits until it has ended.
    void StopListing();

    // The searching flag: the working cursor is shown and Stop Search is
    // visible while it is set.
    bool Searching() const { return searching_; }

private:
    void EndSearch();

    platform::MessageTarget& mainWindow_;
    add::SourceProbes& probes_;
    SearchPanelWindow& window_;
    app::MessageBoxPresenter& presenter_;

    bool searching_ = false;
    std::intptr_t searchRunNumber_ = 0;
    std::unique_ptr<FolderRun> search_;
    std::unique_ptr<FolderRun> listing_;
};

}  // namespace velomar::layout::search
