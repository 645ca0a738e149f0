/*
 * Shows the cover dialog, built from the main window's layout titles, and saves it as a PNG in
 * English and then in German, ending back in English. SaveDialog flushes pending events, grabs the
 * widget and writes folder/name.png, printing the path on success or an error line to stderr.
 */
#include "tools/ScreenshotsCover.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#include "app/Languages.h"
#include "layout/cover/DefaultItems.h"
#include "ui/MessageBoxPresenter.h"
#include "ui/cover/CoverDialog.h"

namespace velomar::ui::tools {
namespace {

void SaveDialog(QWidget& dialog, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const auto file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!dialog.grab().save(file)) {
        std::fprintf(stderr, "velomar-screenshots: cannot write %s\n", file.toLocal8Bit().constData());
        return;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
}

}  // namespace

void SaveCoverScreenshots(MainWindow& window, const platform::AppPaths& paths, const QString& folder,
                          const std::function<void(int languageCommand)>& selectLanguage)
{
    QtMessageBoxPresenter presenter;
    cover::QtCoverDialogs dialogs;
    cover::CoverDialog dialog({paths.dataFolder, presenter, dialogs},
                              layout::cover::CheckedTitles(window.Layout()), &window);
    dialog.show();
    // The language is chosen while the dialog is already shown, so each grab shows it after the
    // switch; the last call leaves the program in English.
    selectLanguage(app::kEnglishLanguageCommand);
    SaveDialog(dialog, folder, QStringLiteral("COVER_DIALOG-eng"));
    selectLanguage(app::kFirstLanguageCommand);
    SaveDialog(dialog, folder, QStringLiteral("COVER_DIALOG-deu"));
    selectLanguage(app::kEnglishLanguageCommand);
    dialog.hide();
}

}  // namespace velomar::ui::tools
