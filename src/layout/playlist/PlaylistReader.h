#pragma once
// Reading a layout file back: the files it names, in the order in which they
// stand, for the add queue to probe again. Titles and lengths in the file are
// not used.
#include "app/MessageBox.h"
#include "layout/playlist/PlaylistEntry.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace velomar::layout::playlist {

// Far beyond any layout; a file naming more is read up to here.
inline constexpr std::size_t kMaxPlaylistEntries = 100000;

// The entries of a playlist's text; `playlist` is where it is stored, which
// relative entries start from.
std::vector<PlaylistEntry> ParseM3u(std::string_view text, const std::filesystem::path& playlist);
std::vector<PlaylistEntry> ParsePls(std::string_view text, const std::filesystem::path& playlist);

// The entries of a playlist file; nothing when it cannot be read.
std::optional<std::vector<PlaylistEntry>> ReadM3uFile(const std::filesystem::path& playlist);
std::optional<std::vector<PlaylistEntry>> ReadPlsFile(const std::filesystem::path& playlist);

// As above, telling the user when the file cannot be opened.
std::vector<PlaylistEntry> ReadM3u(const std::filesystem::path& playlist,
                                   app::MessageBoxPresenter& presenter);
std::vector<PlaylistEntry> ReadPls(const std::filesystem::path& playlist,
                                   app::MessageBoxPresenter& presenter);

}  // namespace velomar::layout::playlist
