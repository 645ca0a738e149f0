#pragma once
// The settings file's keys, in the order the loader reads them, with their
// types, defaults, clamps and whether the program writes them back.
#include "app/Settings.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace velomar::app {

// How much of a text value is kept: the file's 1024-byte buffer, a 260-byte
// title field, or all of it (paths are never cut: a cut path names another file).
enum class TextLimit { Buffer, TitleField, Path };

struct SettingKey {
    using Field = std::variant<int Settings::*, std::string Settings::*, std::filesystem::path Settings::*>;

    std::string_view section;
    std::string_view key;
    Field field;
    int defaultNumber = 0;
    std::string (*defaultText)(const platform::AppPaths&) = nullptr;
    int (*clamp)(int) = nullptr;
    bool saved = true;
    TextLimit limit = TextLimit::Buffer;
};

std::span<const SettingKey> SettingKeys();

// Bytes kept of a text value read under a limit.
std::size_t TextLimitBytes(TextLimit limit);

}  // namespace velomar::app
