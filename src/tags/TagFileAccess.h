#pragma once
// What writing any kind of tag starts with: whether the file may be written,
// and its bytes, which TagLib then edits in memory before the file is
// replaced whole.
#include <filesystem>
#include <optional>
#include <string>

namespace velomar::tags {

// False for a file nobody may write (made so on purpose, so root leaves it
// too) and for one this process may not write.
bool MayWriteTag(const std::filesystem::path& file);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace velomar::tags
