#pragma once
// The search panel beside the track list: the text to look for, which field
// it is looked for in, the folder tree, and Search Now! / Stop Search. It
// only gathers the query and the folder; the window runs the search.
#include <QGroupBox>

#include <filesystem>
#include <functional>
#include <optional>

#include "layout/search/FolderSearchMatch.h"

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace velomar::ui {

class SearchPanel final : public QGroupBox {
public:
    struct Steps {
        std::function<void()> searchNow;
        std::function<void()> stopSearch;
        // A folder was chosen in the tree: its files are listed.
        std::function<void(const std::filesystem::path&)> listFolder;
    };

    SearchPanel(Steps steps, QWidget* parent);

    layout::search::SearchQuery Query() const;
    // Selects a folder in the tree, as a click on it does.
    void SelectFolder(const std::filesystem::path& folder);
    std::optional<std::filesystem::path> SelectedFolder() const;
    // Search Now! while idle, Stop Search while a search runs.
    void ShowSearching(bool searching);

    QLineEdit& SearchText() { return *searchText_; }
    QPushButton& SearchButton() { return *searchButton_; }
    QPushButton& StopButton() { return *stopButton_; }
    QTreeView& FolderTree() { return *folderTree_; }

private:
    QWidget* BuildFolderTree();

    Steps steps_;
    QLineEdit* searchText_ = nullptr;
    QRadioButton* searchAll_ = nullptr;
    QRadioButton* searchTitle_ = nullptr;
    QRadioButton* searchArtist_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
};

}  // namespace velomar::ui
