#pragma once
// The screenshots of the property sheet (an MP3, a WAV and a FLAC track) and of the
// update dialog in each of its results, in English and German.
#include <QString>
#include <QWidget>

#include <functional>

namespace velomar::ui::tools {

using SaveWindow = std::function<void(QWidget& window, const QString& name)>;
using ChooseLanguage = std::function<void(int commandId)>;

void SaveTagWindows(const SaveWindow& save, const ChooseLanguage& chooseLanguage);

}  // namespace velomar::ui::tools
