#pragma once
// The file side of profile documents: reading with a size cap. Saving goes
// through platform/AtomicFile.
#include <cstddef>
#include <filesystem>
#include <string>

namespace velomar::platform::profile {

struct FileContents {
    std::string text;
    // False when the file exists but was not read whole.
    bool complete = true;
};

// At most limit bytes, ending after the last whole line when the file is
// longer. A missing file reads as empty and complete. Never blocks on a FIFO.
FileContents ReadFileCapped(const std::filesystem::path& file, std::size_t limit);

}  // namespace velomar::platform::profile
