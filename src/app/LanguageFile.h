#pragma once
// The current language file: which one it is, and its values with the file's
// escapes resolved. Workers look texts up from their own threads, so the
// state is guarded.
#include "platform/Profile.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace velomar::app {

inline constexpr std::string_view kStringsSection = "STRINGS";
// Values longer than this many bytes are cut (at a character boundary).
inline constexpr std::size_t kLanguageValueLimit = 1020;

// "\n" becomes a line break; "\t" becomes a tab only when tabs is set (message
// texts know tabs, control labels do not). Any other backslash stays.
std::string ResolveLanguageEscapes(std::string_view raw, bool tabs);

class LanguageState {
public:
    // Makes a language current; its file is read once here.
    void Select(const std::filesystem::path& languageFile, const std::filesystem::path& helpFile);

    std::filesystem::path LanguageFile() const;
    std::filesystem::path HelpFile() const;

    // The value of key in section, escapes resolved; "" when absent.
    std::string Text(std::string_view section, std::string_view key) const;

private:
    mutable std::mutex mutex_;
    std::filesystem::path languageFile_;
    std::filesystem::path helpFile_;
    platform::ProfileDocument document_;
};

// The process-wide current language.
LanguageState& CurrentLanguage();

}  // namespace velomar::app
