/*
 * Looks up localized messages by number in the current language file's STRINGS section, falls back
 * to built-in English, and formats them with typed arguments.
 */
#include "app/Texts.h"

#include "app/BuiltinStrings.h"
#include "app/LanguageFile.h"

#include <string>

namespace velomar::app {

std::string LangString(TextId number)
{
    auto text = LangText(kStringsSection, std::to_string(static_cast<int>(number)));
    // An empty translation falls back as well.
    if (!text.empty()) {
        return text;
    }
    return std::string(BuiltinText(number));
}

std::string LangText(std::string_view section, std::string_view key)
{
    return CurrentLanguage().Text(section, key);
}

std::string LangFormat(TextId number, std::initializer_list<FormatArg> args)
{
    return FormatText(LangString(number), args);
}

}  // namespace velomar::app
