#include "app/Languages.h"

#include "app/LanguageFile.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <system_error>

namespace velomar::app {
namespace {

// This name builds the English path and also keeps English out of the table, since it is compared
// with the lowercased file name.
constexpr std::string_view kEnglishFileName = "lang_eng.ini";
// Help pages are HTML here; a language's page carries the language file's title.
constexpr std::string_view kHelpExtension = ".html";

// lang_???.ini with any three characters, compared without regard to case.
bool IsLanguageFileName(const std::string& name)
{
    const auto lower = platform::ToLowerAscii(name);
    // Twelve characters: "lang_" (5), any three, then ".ini" (4). So "LANG_DEU.INI" passes and
    // "lang_de.ini" (11) does not.
    return lower.size() == 12 && lower.starts_with("lang_") && lower.ends_with(".ini");
}

std::filesystem::path HelpFileFor(const std::string& title, const platform::AppPaths& paths)
{
    auto help = paths.HelpFolder() / (title + std::string(kHelpExtension));
    std::error_code error;
    // The error_code overload reports a failed check as false, so an unreadable help folder also
    // falls back to English.
    return std::filesystem::is_regular_file(help, error) ? help : EnglishHelpFile(paths);
}

}  // namespace

std::filesystem::path EnglishLanguageFile(const platform::AppPaths& paths)
{
    return paths.LanguageFolder() / std::string(kEnglishFileName);
}

std::filesystem::path EnglishHelpFile(const platform::AppPaths& paths)
{
    return paths.HelpFolder() / ("lang_eng" + std::string(kHelpExtension));
}

std::vector<LanguageEntry> BuildLanguageTable(const platform::AppPaths& paths)
{
    std::vector<LanguageEntry> table;
    std::error_code error;
    std::filesystem::directory_iterator listing(paths.LanguageFolder(), error);
    // The first listing error ends the scan with the entries gathered so far; a folder that cannot
    // be opened gives an empty table.
    for (; !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const auto& file = listing->path();
        const auto name = file.filename().string();
        if (!IsLanguageFileName(name) || !listing->is_regular_file(error)) {
            continue;
        }
        auto displayName = platform::ReadProfileString(file, "General", "Language", "");
        // The name is compared lowercased, so lang_eng.ini in any letter case is left out, because
        // English has its own fixed command.
        if (displayName.empty() || platform::ToLowerAscii(name) == kEnglishFileName) {
            continue;
        }
        // Identifiers run from 58000 to 58120. With 121 entries already held, 58000 + 121 passes
        // the last one and the scan stops.
        if (kFirstLanguageCommand + static_cast<int>(table.size()) > kLastLanguageCommand) {
            break;
        }
        LanguageEntry entry;
        // The identifier comes from the table size, so identifiers stay contiguous even when files
        // are skipped.
        entry.commandId = kFirstLanguageCommand + static_cast<int>(table.size());
        entry.languageFile = file;
        entry.title = file.stem().string();
        entry.displayName = std::move(displayName);
        entry.helpFile = HelpFileFor(entry.title, paths);
        table.push_back(std::move(entry));
    }
    return table;
}

bool SelectLanguage(int commandId, const std::vector<LanguageEntry>& table, const platform::AppPaths& paths)
{
    if (commandId == kEnglishLanguageCommand) {
        CurrentLanguage().Select(EnglishLanguageFile(paths), EnglishHelpFile(paths));
        return true;
    }
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [commandId](const LanguageEntry& e) { return e.commandId == commandId; });
    // A command outside the language range, or one the table does not list, selects nothing.
    if (commandId < kFirstLanguageCommand || commandId > kLastLanguageCommand || entry == table.end()) {
        return false;
    }
    CurrentLanguage().Select(entry->languageFile, entry->helpFile);
    return true;
}

void SelectLanguageFile(const std::filesystem::path& languageFile, const platform::AppPaths& paths)
{
    // The help page is found by the file's stem wherever the file lies; a missing page gives the
    // English one.
    CurrentLanguage().Select(languageFile, HelpFileFor(languageFile.stem().string(), paths));
}

}  // namespace velomar::app

namespace velomar::app {

void SelectStartupLanguage(const platform::AppPaths& paths)
{
    // A missing key yields the English file's path. The last argument is the same 64 * 1024 that
    // TextLimitBytes gives path keys.
    const auto languageFile = platform::ReadProfileString(paths.SettingsFile(), "MISC", "Language",
                                                          EnglishLanguageFile(paths).string(), 64 * 1024);
    SelectLanguageFile(languageFile, paths);
}

}  // namespace velomar::app
