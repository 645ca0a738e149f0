#pragma once
// The import dialog, the extraction window and the match chooser rendered
// for the screenshots, in English and in German.
#include <QString>

#include <filesystem>

#include "ui/MainWindow.h"

namespace velomar::ui::tools {

// `scratch` is a folder the demo image may be written to.
void SaveImportWindows(MainWindow& window, const QString& folder, const std::filesystem::path& scratch);

}  // namespace velomar::ui::tools
