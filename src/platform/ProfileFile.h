#pragma once
// The file side of profile documents: reading with a size cap, and replacing
// a file atomically so that a failure never leaves it half written.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace velomar::platform::profile {

struct FileContents {
    std::string text;
    // False when the file exists but was not read whole.
    bool complete = true;
};

// At most limit bytes, ending after the last whole line when the file is
// longer. A missing file reads as empty and complete. Never blocks on a FIFO.
FileContents ReadFileCapped(const std::filesystem::path& file, std::size_t limit);

// Writes bytes to a new file in the same folder, flushes it, gives it the old
// file's owner and permissions and renames it over the file (a symbolic link
// is followed, so the link stays). On failure the new file is removed and the
// old one is untouched.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace velomar::platform::profile
