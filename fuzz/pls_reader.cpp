// PLS files come from anywhere: every byte string, lines of "=" and empty
// keys included, must read without fault or stall and give only entries that
// can name a file, in the order in which they stand.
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
    const std::filesystem::path playlist = "/lists/fuzz.pls";

    const auto entries = ParsePls(text, playlist);
    Require(entries.size() <= kMaxPlaylistEntries);
    std::vector<std::filesystem::path> listed;
    for (const auto& entry : entries) {
        const auto path = entry.path.string();
        Require(!path.empty() && entry.checked);
        Require(path.find('\0') == std::string::npos);
        if (entry.path.is_absolute() && path.find_first_of("\r\n\\%") == std::string::npos) {
            listed.push_back(entry.path);
        }
    }
    std::string again = "[playlist]\n";
    // Numbered backwards: the order in the file counts, not the numbers.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        again += "File" + std::to_string(listed.size() - i) + "=" + listed[i].string() + "\n";
    }
    const auto reread = ParsePls(again, playlist);
    Require(reread.size() == listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Require(reread[i].path == listed[i]);
    }
    return 0;
}
