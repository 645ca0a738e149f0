#pragma once
// Layout files are playlists; the file's extension decides the format.
#include <filesystem>
#include <string_view>

namespace velomar::layout::playlist {

enum class PlaylistKind { Unknown, M3u, Pls, Cue };

// From the extension without regard to case: ".m3u", ".pls" and ".cue";
// anything else is no layout file.
PlaylistKind PlaylistKindOf(const std::filesystem::path& file);

// What the file dialogs of Open, Save and Save As offer.
inline constexpr std::string_view kPlaylistFilter = "M3U Playlist(*.m3u)|*.m3u|PLS Playlist(*.pls)|*.pls|CUE Sheet(*.cue)|*.cue||";
inline constexpr std::string_view kPlaylistDefaultExtension = "*.m3u";

}  // namespace velomar::layout::playlist
