#pragma once
// The built-in English string table: every message the program shows, by
// number. A language file's "STRINGS" section overrides entries of it.
#include "app/TextIds.h"

#include <span>
#include <string_view>

namespace velomar::app {

struct BuiltinString {
    TextId number;
    std::string_view text;  // escapes already resolved: real line breaks and tabs
};

// Every entry, sorted by number, each number once.
std::span<const BuiltinString> BuiltinStrings();

// The text of a number, or "" when the table has no such message.
std::string_view BuiltinText(TextId number);

}  // namespace velomar::app
