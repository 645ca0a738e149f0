#pragma once
// The file dialogs of the main window, behind an interface so that the GUI
// tests answer them as a user would without a modal dialog in the way.
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "layout/add/AddQueueSources.h"
#include "layout/playlist/PlaylistKind.h"

namespace velomar::ui {

struct ChosenSaveFile {
    std::filesystem::path path;
    // The format of the filter the user picked.
    layout::playlist::PlaylistKind filterKind = layout::playlist::PlaylistKind::M3u;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Add Files: several files, in the order the dialog gives them; empty
    // when cancelled. `filters` in Qt's form ("Name (*.a *.b)").
    virtual std::vector<std::filesystem::path> ChooseFilesToAdd(QWidget* parent,
                                                                const std::filesystem::path& folder,
                                                                const QStringList& filters) = 0;
    virtual std::optional<std::filesystem::path> ChoosePlaylistToOpen(QWidget* parent,
                                                                      const std::filesystem::path& folder,
                                                                      const QStringList& filters) = 0;
    virtual std::optional<ChosenSaveFile> ChoosePlaylistToSave(QWidget* parent,
                                                               const std::filesystem::path& folder,
                                                               const QStringList& filters) = 0;
};

class QtFileDialogs final : public FileDialogs {
public:
    std::vector<std::filesystem::path> ChooseFilesToAdd(QWidget* parent, const std::filesystem::path& folder,
                                                        const QStringList& filters) override;
    std::optional<std::filesystem::path> ChoosePlaylistToOpen(QWidget* parent,
                                                              const std::filesystem::path& folder,
                                                              const QStringList& filters) override;
    std::optional<ChosenSaveFile> ChoosePlaylistToSave(QWidget* parent, const std::filesystem::path& folder,
                                                       const QStringList& filters) override;
};

// A classic filter text ("Label|*.a;*.b|Label|*.c||") as Qt's filters.
QStringList QtFilters(std::string_view classicFilter);
// The Add Files dialog's type box, one Qt filter for each choice.
QStringList QtFilters(const std::vector<layout::add::FileTypeFilter>& typeFilters);
// The Add Files dialog as ChooseFilesToAdd shows it: many existing files,
// `filters` in its type box, opened on `folder`.
void PrepareAddFilesDialog(QFileDialog& dialog, const std::filesystem::path& folder, const QStringList& filters);

// Paths are bytes: a name that is not valid UTF-8 survives the way through Qt.
std::filesystem::path ToPath(const QString& name);
QString ToDisplayName(const std::filesystem::path& path);

}  // namespace velomar::ui
