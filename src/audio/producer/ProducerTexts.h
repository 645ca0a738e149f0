#pragma once
// Texts of producing audio that name the failed file.
#include <filesystem>
#include <string>

#include "app/TextIds.h"

namespace velomar::audio {

// A message that has no place for the file's name, followed by " (File: %s)"
// with it, so that the burn dialog says which file failed.
std::string TextNamingFile(app::TextId number, const std::filesystem::path& path);

}  // namespace velomar::audio
