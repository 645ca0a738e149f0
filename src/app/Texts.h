#pragma once
// Localized texts: message N of the string table, looked up first in the
// current language file, and the per-section lookups that relabel windows.
#include "app/TextIds.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace velomar::app {

// The text of message `number`: a non-empty "STRINGS" value of the current
// language file, else the built-in English text (empty for an unknown number).
// Numbers are the names of TextIds.h; a bare integer does not convert.
std::string LangString(TextId number);

// The value of `key` in `section` of the current language file with its
// escapes resolved (\n everywhere, \t in "STRINGS" only), or "" when absent.
std::string LangText(std::string_view section, std::string_view key);

// Arguments of a message's printf-style format. Formatting is done by our own
// reader of the format, never by printf, so a translated text whose
// conversions do not match the arguments cannot read past them.
using FormatArg = std::variant<std::int64_t, double, std::string_view>;
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

// The type letter of the format's first conversion ('s', 'd', 'c' ...), or 0
// when it has none. For a message whose translations may still ask for
// another kind of argument than the built-in text does.
char FirstConversionType(std::string_view format);

// LangString(number) formatted with the arguments.
std::string LangFormat(TextId number, std::initializer_list<FormatArg> args);

}  // namespace velomar::app
