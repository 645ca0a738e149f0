/*
 * Builds the search panel's controls and passes each user action to the Steps callbacks given at
 * construction, so the panel itself never runs a search. Pressing Return in the text box and
 * clicking Search Now! both call searchNow. Stop Search calls stopSearch. Moving the folder tree's
 * current item calls listFolder with that folder's path. The window reads the panel's state
 * through Query and SelectedFolder when it needs it, and calls ShowSearching to swap which of the
 * two buttons is visible.
 */
#include "ui/SearchPanel.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/CommandTable.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"
#include "ui/MainWindowControls.h"

namespace velomar::ui {
namespace {

// The text box refuses input beyond this many characters.
constexpr int kSearchTextLimit = 255;

}  // namespace

SearchPanel::SearchPanel(Steps steps, QWidget* parent)
    : QGroupBox(QStringLiteral("Search"), parent), steps_(std::move(steps))
{
    SetControlId(*this, kSearchFrameId);
    setMinimumWidth(kMinimumSplit);
    auto* searchFor = new QLabel(QStringLiteral("Search for:"), this);
    SetControlId(*searchFor, kSearchForLabelId);
    searchText_ = new QLineEdit(this);
    SetControlId(*searchText_, kSearchTextId);
    searchText_->setMaxLength(kSearchTextLimit);
    searchText_->setAccessibleName(QStringLiteral("Search text"));
    searchFor->setBuddy(searchText_);
    searchAll_ = new QRadioButton(QStringLiteral("All"), this);
    searchTitle_ = new QRadioButton(QStringLiteral("Title"), this);
    searchArtist_ = new QRadioButton(QStringLiteral("Artist"), this);
    SetControlId(*searchAll_, kSearchAllId);
    SetControlId(*searchTitle_, kSearchTitleId);
    SetControlId(*searchArtist_, kSearchArtistId);
    // Starting with All checked means Query reports the All field until the user picks another
    // one. The three radios share one parent, so Qt keeps exactly one of them checked.
    searchAll_->setChecked(true);
    auto* folderLabel = new QLabel(QStringLiteral("Folder:"), this);
    SetControlId(*folderLabel, kFolderLabelId);
    // BuildFolderTree has to run here, because it sets folderTree_. The layout below adds that
    // pointer, and the selection-model connect at the end dereferences it.
    folderLabel->setBuddy(BuildFolderTree());

    searchButton_ = new QPushButton(QStringLiteral("Search Now!"), this);
    stopButton_ = new QPushButton(QStringLiteral("Stop Search"), this);
    SetControlId(*searchButton_, kSearchNow);
    SetControlId(*stopButton_, kStopSearch);
    // The panel starts idle, so only Search Now! shows; ShowSearching(true) swaps the two buttons.
    stopButton_->hide();

    auto* radios = new QHBoxLayout;
    radios->addWidget(searchAll_);
    radios->addWidget(searchTitle_);
    radios->addWidget(searchArtist_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(searchButton_);
    buttons->addWidget(stopButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchFor);
    layout->addWidget(searchText_);
    layout->addLayout(radios);
    layout->addWidget(folderLabel);
    // Stretch factor 1 gives the folder tree all the spare height of the panel.
    layout->addWidget(folderTree_, 1);
    layout->addLayout(buttons);

    connect(searchText_, &QLineEdit::returnPressed, this, [this] { steps_.searchNow(); });
    connect(searchButton_, &QPushButton::clicked, this, [this] { steps_.searchNow(); });
    connect(stopButton_, &QPushButton::clicked, this, [this] { steps_.stopSearch(); });
    // currentChanged fires both for clicks and for SelectFolder's setCurrentIndex, so choosing a
    // folder from code lists it just as a click does.
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (auto folder = SelectedFolder()) {
            steps_.listFolder(*folder);
        }
    });
}

QWidget* SearchPanel::BuildFolderTree()
{
    folderModel_ = new QFileSystemModel(this);
    // Lists directories and drives only, without "." and "..", so the tree never shows files.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setReadOnly(true);
    // Watching from the file system root lets the model reach any folder on the machine.
    folderModel_->setRootPath(QStringLiteral("/"));
    folderTree_ = new QTreeView(this);
    SetControlId(*folderTree_, kFolderTreeId);
    folderTree_->setAccessibleName(QStringLiteral("Folders"));
    folderTree_->setModel(folderModel_);
    folderTree_->setHeaderHidden(true);
    // Column 0 of a QFileSystemModel is the name, so hiding every later column leaves a plain
    // folder tree.
    for (int column = 1; column < folderModel_->columnCount(); ++column) {
        folderTree_->hideColumn(column);
    }
    // Expands the home folder's parent and scrolls home into view without making it current, so no
    // listFolder call happens at start-up.
    const auto home = folderModel_->index(QDir::homePath());
    folderTree_->expand(home.parent());
    folderTree_->scrollTo(home);
    return folderTree_;
}

layout::search::SearchQuery SearchPanel::Query() const
{
    layout::search::SearchQuery query;
    query.text = searchText_->text().toStdString();
    query.field = searchAll_->isChecked()      ? layout::search::SearchField::All
                  : searchTitle_->isChecked()  ? layout::search::SearchField::Title
                  : searchArtist_->isChecked() ? layout::search::SearchField::Artist
                                               : layout::search::SearchField::None;
    return query;
}

void SearchPanel::SelectFolder(const std::filesystem::path& folder)
{
    // A path the model does not know gives an invalid index. SelectedFolder then returns nothing,
    // so the currentChanged handler lists no folder.
    const auto index = folderModel_->index(ToDisplayName(folder));
    folderTree_->setCurrentIndex(index);
    folderTree_->scrollTo(index);
}

std::optional<std::filesystem::path> SearchPanel::SelectedFolder() const
{
    const auto index = folderTree_->currentIndex();
    // Nothing current yet, or an item with no path, gives no folder.
    if (!index.isValid()) {
        return std::nullopt;
    }
    const auto path = folderModel_->filePath(index);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ToPath(path);
}

void SearchPanel::ShowSearching(bool searching)
{
    searchButton_->setVisible(!searching);
    stopButton_->setVisible(searching);
}

}  // namespace velomar::ui
