// The options dialog's pages, the colour palette and the main window in each
// shipped skin, in English and German, for velomar-screenshots:
// OPTIONS_CDWRITER-eng.png ... COLOR_WINDOW-deu.png, MAIN_WINDOW-skin-marble-eng.png ...
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

#include "app/Languages.h"
#include "app/OptionsValues.h"
#include "ui/CommandTable.h"
#include "ui/MainWindow.h"
#include "ui/options/ColourPalette.h"
#include "ui/options/OptionsDialog.h"
#include "tools/ScreenshotsSave.h"

namespace velomar::ui::tools {
namespace {

void Trigger(MainWindow& window, int commandId)
{
    for (auto* action : window.findChildren<QAction*>()) {
        if (action->data().toInt() == commandId) {
            action->trigger();
            return;
        }
    }
}

void SaveOptions(MainWindow& window, const QString& folder, const QString& language)
{
    // The dialog runs modally; a timer owned by the window looks for it
    // until it is up, grabs its pages and closes it.
    auto* poll = new QTimer(&window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, folder, language] {
        auto* dialog = dynamic_cast<options::OptionsDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        dialog->resize(460, 340);
        for (int tab = 0; tab < dialog->Tabs().count(); ++tab) {
            dialog->Tabs().setCurrentIndex(tab);
            velomar::ui::tools::SaveScreenshot(
                *dialog, folder, dialog->Tabs().widget(tab)->objectName() + QLatin1Char('-') + language);
        }
        options::ColourPalette palette(static_cast<std::uint32_t>(window.Settings().backgroundColor), dialog);
        palette.show();
        velomar::ui::tools::SaveScreenshot(palette, folder, QStringLiteral("COLOR_WINDOW-") + language);
        palette.close();
        dialog->reject();
    });
    poll->start();
    window.RunCommand(kOptions);
}

void SaveSkins(MainWindow& window, const QString& folder, const QString& language)
{
    for (const auto& skin : window.Skins()) {
        Trigger(window, skin.commandId);
        const auto name = QString::fromStdString(skin.file.stem().string()).toLower();
        velomar::ui::tools::SaveScreenshot(window, folder,
                                           QStringLiteral("MAIN_WINDOW-skin-%1-%2").arg(name, language));
    }
    Trigger(window, kNoSkins);
    velomar::ui::tools::SaveScreenshot(window, folder, QStringLiteral("MAIN_WINDOW-skin-none-") + language);
}

}  // namespace

void SaveOptionsAndSkins(MainWindow& window, const QString& folder)
{
    Trigger(window, app::kEnglishLanguageCommand);
    SaveOptions(window, folder, QStringLiteral("eng"));
    SaveSkins(window, folder, QStringLiteral("eng"));
    Trigger(window, app::kFirstLanguageCommand);
    SaveOptions(window, folder, QStringLiteral("deu"));
    SaveSkins(window, folder, QStringLiteral("deu"));
    Trigger(window, app::kEnglishLanguageCommand);
    // The shipped default again, as the program starts.
    if (!window.Skins().empty()) {
        Trigger(window, window.Skins().front().commandId);
    }
}

}  // namespace velomar::ui::tools
