// M3U files come from anywhere: every byte string must read without fault,
// give only entries that can name a file, and give the same entries when the
// absolute ones are listed again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "layout/PlaylistReader.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velomar::layout;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path playlist = "/lists/fuzz.m3u";

    const auto entries = ParseM3u(text, playlist);
    Require(entries.size() <= kMaxPlaylistEntries);
    std::vector<std::filesystem::path> listed;
    for (const auto& entry : entries) {
        const auto path = entry.path.string();
        Require(!path.empty() && entry.checked);
        Require(path.find('\0') == std::string::npos);
        if (entry.path.is_absolute() && path.find_first_of(" \t\r\n\v\f\\%#") == std::string::npos) {
            listed.push_back(entry.path);
        }
    }
    std::string again = "#EXTM3U\n";
    for (const auto& path : listed) {
        again += path.string() + "\n";
    }
    const auto reread = ParseM3u(again, playlist);
    Require(reread.size() == listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Require(reread[i].path == listed[i]);
    }
    return 0;
}
