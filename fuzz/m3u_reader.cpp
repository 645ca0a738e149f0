// M3U files come from anywhere: see support/PlaylistRoundTrip.h.
#include "support/PlaylistRoundTrip.h"

// Only absolute paths free of whitespace, backslash, '%' and '#' are relisted; the lambda puts
// each on its own line under an #EXTM3U header for the second parse.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    velomar::fuzz::CheckPlaylistRoundTrip(
        text, "/lists/fuzz.m3u", velomar::layout::playlist::ParseM3u, " \t\r\n\v\f\\%#",
        [](const std::vector<std::filesystem::path>& paths) {
            std::string again = "#EXTM3U\n";
            for (const auto& path : paths) {
                again += path.string() + "\n";
            }
            return again;
        });
    return 0;
}
