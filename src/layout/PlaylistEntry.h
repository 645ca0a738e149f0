#pragma once
// A file named by a layout file, on its way to the add queue, which probes it
// like any other file the user adds.
#include <filesystem>
#include <string>

namespace velomar::layout {

struct PlaylistEntry {
    std::filesystem::path path;
    std::string artist;
    std::string album;
    bool checked = true;

    bool operator==(const PlaylistEntry&) const = default;
};

}  // namespace velomar::layout
