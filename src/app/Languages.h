#pragma once
// The languages offered in the Language menu and the choice among them.
#include "platform/AppPaths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velomar::app {

inline constexpr int kEnglishLanguageCommand = 32815;
inline constexpr int kFirstLanguageCommand = 58000;
inline constexpr int kLastLanguageCommand = 58120;

struct LanguageEntry {
    int commandId = 0;
    std::filesystem::path languageFile;
    std::string title;        // file name without extension, e.g. "lang_deu"
    std::string displayName;  // [General] Language, the menu label
    std::filesystem::path helpFile;
};

// The English language file and help file, which every fallback names.
std::filesystem::path EnglishLanguageFile(const platform::AppPaths& paths);
std::filesystem::path EnglishHelpFile(const platform::AppPaths& paths);

// Every file Language/lang_???.ini of the data folder that has a display name,
// except lang_eng.ini (English is the menu's built-in first entry), in the
// order the folder lists them, numbered from 58000; at most 121 of them.
std::vector<LanguageEntry> BuildLanguageTable(const platform::AppPaths& paths);

// Makes the language of a menu command current: "&English" (32815) or an
// entry of the table. Returns false for a command that names no language.
bool SelectLanguage(int commandId, const std::vector<LanguageEntry>& table, const platform::AppPaths& paths);

// Makes a language file current, with the help file of its language.
void SelectLanguageFile(const std::filesystem::path& languageFile, const platform::AppPaths& paths);

}  // namespace velomar::app

namespace velomar::app {

// At start, before any window: the language file named by the settings file
// ("MISC" "Language", English by default) becomes current.
void SelectStartupLanguage(const platform::AppPaths& paths);

}  // namespace velomar::app
