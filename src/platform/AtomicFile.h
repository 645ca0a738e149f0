#pragma once
// Replacing a whole file so that a reader, a crash or a full disk never sees
// it half written: the bytes go to a new file beside it, which then takes the
// old one's place by a rename.
#include <filesystem>
#include <string_view>

namespace velomar::platform {

// Writes bytes to a new file in the target's folder, flushes it to disk and
// renames it over the target. A symbolic link is followed, so the link stays
// and its destination is replaced; an existing file's owner (where
// allowed) and permissions are kept.
// Returns false when anything fails; the target is then untouched and the new
// file removed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace velomar::platform
