#pragma once
// The check both playlist fuzz targets make: every byte string reads without
// fault, gives only entries that can name a file, and the absolute entries,
// listed again in the same format, read back the same and in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/playlist/PlaylistReader.h"

namespace velomar::fuzz {

inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

using PlaylistParser =
    std::function<std::vector<layout::playlist::PlaylistEntry>(std::string_view, const std::filesystem::path&)>;
using PlaylistLister = std::function<std::string(const std::vector<std::filesystem::path>&)>;

inline void CheckPlaylistRoundTrip(std::string_view text, const std::filesystem::path& playlist,
                                   const PlaylistParser& parse, std::string_view unlistable,
                                   const PlaylistLister& list)
{
    const auto entries = parse(text, playlist);
    Require(entries.size() <= layout::playlist::kMaxPlaylistEntries);
    std::vector<std::filesystem::path> listed;
    for (const auto& entry : entries) {
        const auto path = entry.path.string();
        Require(!path.empty() && entry.checked);
        Require(path.find('\0') == std::string::npos);
        if (entry.path.is_absolute() && path.find_first_of(unlistable) == std::string::npos) {
            listed.push_back(entry.path);
        }
    }
    const auto reread = parse(list(listed), playlist);
    Require(reread.size() == listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Require(reread[i].path == listed[i]);
    }
}

}  // namespace velomar::fuzz
