#pragma once
// The Add Files dialog with its type filters, every kind of source Velomar
// takes in a folder, for velomar-screenshots: ADD_FILES_DIALOG-all-eng.png,
// ADD_FILES_DIALOG-coded-eng.png, ADD_FILES_DIALOG-filters-eng.png and the
// same in German.
#include "tools/ScreenshotsTags.h"

namespace velomar::ui::tools {

void SaveAddFilesDialogs(const SaveWindow& save, const ChooseLanguage& chooseLanguage);

}  // namespace velomar::ui::tools
