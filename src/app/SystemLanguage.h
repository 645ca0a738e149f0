#pragma once
// The system language as a three-letter abbreviation of the classic kind: the
// two-letter language code and a letter for the country (ENU for en_US, DEU
// for de_DE, FRA for fr_FR). It is recorded in device.txt at every start.
#include "platform/AppPaths.h"

#include <string>
#include <string_view>

namespace velomar::app {

// The abbreviation of a POSIX locale name such as "de_AT.UTF-8@euro";
// "ENU" when the language is unknown (and for "C" and "POSIX").
std::string LanguageAbbreviation(std::string_view localeName);

// The locale that names messages: LC_ALL, else LC_MESSAGES, else LANG.
std::string SystemLocaleName();

// Writes [Language] LangID to device.txt in the program folder.
bool RecordSystemLanguage(const platform::AppPaths& paths);

}  // namespace velomar::app
