#pragma once
// The cover dialog over the main window's layout, in English and German
// (COVER_DIALOG-eng.png, COVER_DIALOG-deu.png).
#include <QString>

#include <functional>

#include "platform/AppPaths.h"
#include "ui/MainWindow.h"

namespace velomar::ui::tools {

// `selectLanguage` switches the program's language by its command.
void SaveCoverScreenshots(MainWindow& window, const platform::AppPaths& paths, const QString& folder,
                          const std::function<void(int languageCommand)>& selectLanguage);

}  // namespace velomar::ui::tools
