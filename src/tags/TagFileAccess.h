#pragma once
// How every kind of tag is written: the file is copied beside itself, the
// copy's tag changed in place and the copy renamed over the file, so a
// failure at any step leaves the file as it was and no more than TagLib's
// block of the file is held in memory.
#include <filesystem>
#include <functional>
#include <optional>

#include "tags/Id3TagFields.h"

namespace velomar::tags {

// Changes the tag of the copy it is given; nullopt when that worked.
using TagChange = std::function<std::optional<TagWriteProblem>(const std::filesystem::path& copy)>;

// Refuses a file that is not a regular file, and one nobody may write (made
// so on purpose, so root leaves it too) or this process may not write.
std::optional<TagWriteFailure> ChangeTagThroughCopy(const std::filesystem::path& file,
                                                    const TagChange& change);

}  // namespace velomar::tags
