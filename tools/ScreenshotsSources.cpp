/*
 * Fills a temporary folder with empty files named like a music collection and grabs the Add Files
 * dialog over it three ways: all files listed, the file-type list open, and the last filter
 * chosen. Each grab goes through the caller's save function, first in English and then in German,
 * and the program is left in English.
 */
#include "tools/ScreenshotsSources.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>

#include <fstream>
#include <utility>

#include "app/Languages.h"
#include "layout/add/AddQueueSources.h"
#include "ui/FileDialogs.h"

namespace velomar::ui::tools {
namespace {

// A folder as a user's music folder looks: one file of every kind, and one
// the filters leave out. The dialog lists names only, so the files are empty.
void FillFolder(const std::filesystem::path& folder)
{
    for (const char* name : {"01 Harbour Lights.flac", "02 Night Ferry.ogg", "03 Lanterns.opus",
                             "04 Pier Song.mp3", "05 Low Tide.wav", "cover.jpg"}) {
        std::ofstream(folder / name);
    }
}

void SaveDialogs(const std::filesystem::path& folder, const SaveWindow& save, const QString& language)
{
    const QStringList filters = QtFilters(layout::add::AddFilesFilters());
    QFileDialog dialog;
    PrepareAddFilesDialog(dialog, folder, filters);
    dialog.resize(720, 420);
    dialog.show();
    QApplication::processEvents();
    save(dialog, QStringLiteral("ADD_FILES_DIALOG-all-") + language);

    // The type list is found by its object name; without such a child the open-list shot is
    // skipped. Grabbing the view's window takes the popup itself, not the dialog.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types != nullptr) {
        types->showPopup();
        QApplication::processEvents();
        save(*types->view()->window(), QStringLiteral("ADD_FILES_DIALOG-filters-") + language);
        types->hidePopup();
    }
    dialog.selectNameFilter(filters.back());
    QApplication::processEvents();
    save(dialog, QStringLiteral("ADD_FILES_DIALOG-coded-") + language);
}

}  // namespace

void SaveAddFilesDialogs(const SaveWindow& save, const ChooseLanguage& chooseLanguage)
{
    // QTemporaryDir removes the folder and its files when the function returns.
    QTemporaryDir folder;
    const auto music = ToPath(folder.path());
    FillFolder(music);
    for (const auto& [command, language] : {std::pair{app::kEnglishLanguageCommand, QStringLiteral("eng")},
                                            std::pair{app::kFirstLanguageCommand, QStringLiteral("deu")}}) {
        chooseLanguage(command);
        SaveDialogs(music, save, language);
    }
    chooseLanguage(app::kEnglishLanguageCommand);
}

}  // namespace velomar::ui::tools
