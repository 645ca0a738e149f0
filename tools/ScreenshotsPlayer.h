#pragma once
// The mini player's screenshots: playing a track with a title, in English
// and in German.
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/MainWindow.h"

namespace velomar::ui {

using SaveShot = std::function<void(QWidget& window, const QString& name)>;
using ChooseLanguage = std::function<void(int commandId)>;

// Leaves the program in English.
void SavePlayerScreenshots(MainWindow& window, const SaveShot& save, const ChooseLanguage& chooseLanguage);

}  // namespace velomar::ui
