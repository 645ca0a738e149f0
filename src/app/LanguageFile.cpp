/*
 * Holds the process-wide current language behind one mutex. Select loads the file before taking
 * the lock, then replaces both paths and the document together. Text copies the raw value under
 * the lock and resolves escapes after releasing it.
 */
#include "app/LanguageFile.h"

#include "platform/TextUtil.h"

namespace velomar::app {

std::string ResolveLanguageEscapes(std::string_view raw, bool tabs)
{
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A backslash as the last character has nothing after it and is kept as is.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'n') {
                text += '\n';
                ++i;
                continue;
            }
            if (next == 't' && tabs) {
                text += '\t';
                ++i;
                continue;
            }
        }
        text += raw[i];
    }
    return text;
}

void LanguageState::Select(const std::filesystem::path& languageFile, const std::filesystem::path& helpFile)
{
    // Loading before the lock keeps other threads' lookups from waiting on file reading.
    auto document = platform::ProfileDocument::Load(languageFile);
    std::lock_guard lock(mutex_);
    languageFile_ = languageFile;
    helpFile_ = helpFile;
    document_ = std::move(document);
}

std::filesystem::path LanguageState::LanguageFile() const
{
    std::lock_guard lock(mutex_);
    return languageFile_;
}

std::filesystem::path LanguageState::HelpFile() const
{
    std::lock_guard lock(mutex_);
    return helpFile_;
}

std::string LanguageState::Text(std::string_view section, std::string_view key) const
{
    std::string raw;
    {
        std::lock_guard lock(mutex_);
        raw = document_.String(section, key, "", kLanguageValueLimit + 1);
    }
    // Only the STRINGS section, matched ignoring case, turns "\t" into tabs.
    const bool tabs = platform::EqualsIgnoringCase(section, kStringsSection);
    return ResolveLanguageEscapes(raw, tabs);
}

LanguageState& CurrentLanguage()
{
    static LanguageState state;
    return state;
}

}  // namespace velomar::app
