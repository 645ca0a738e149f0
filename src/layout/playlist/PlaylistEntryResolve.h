#pragma once
// Turning one entry of a playlist into the path of a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velomar::layout::playlist {

// "file://" URLs name local files: the path part, percent-decoded. Other
// text comes back unchanged.
std::string FileUrlToPath(std::string_view entry);

// The file an entry names, or nothing for an entry to skip (a web or FTP
// address, an empty one). Relative entries are taken from the playlist's
// folder. Playlists written on Windows are understood: `\` separates folders
// in an entry that has no `/`, and a rooted entry ("\music\a.mp3") starts at
// the root. An entry with a drive letter stays as it is; no such file exists
// here, and the add worker reports it. Whether the file exists is not checked.
std::optional<std::filesystem::path> ResolveEntry(std::string_view entry,
                                                  const std::filesystem::path& playlist);

}  // namespace velomar::layout::playlist
