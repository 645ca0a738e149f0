// PLS files come from anywhere, lines of "=" and empty keys included: see
// support/PlaylistRoundTrip.h.
#include "support/PlaylistRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    velomar::fuzz::CheckPlaylistRoundTrip(
        text, "/lists/fuzz.pls", velomar::layout::playlist::ParsePls, "\r\n\\%",
        [](const std::vector<std::filesystem::path>& paths) {
            // Numbered backwards: the order in the file counts, not the numbers.
            std::string again = "[playlist]\n";
            for (std::size_t i = 0; i < paths.size(); ++i) {
                again += "File" + std::to_string(paths.size() - i) + "=" + paths[i].string() + "\n";
            }
            return again;
        });
    return 0;
}
