#pragma once
// The burn flow's windows for the screenshots: every page of the burn
// dialog, the CD-Text information and the erase dialog, over the image
// recorder, in English and German.
#include <QString>

#include <filesystem>
#include <functional>

namespace velomar::ui {
class MainWindow;
}

// `selectLanguage` chooses a language by its menu command; `scratch` takes
// the audio files and the images written.
void SaveBurnFlowScreenshots(velomar::ui::MainWindow& window, const QString& folder,
                             const std::filesystem::path& scratch,
                             const std::function<void(int)>& selectLanguage);
