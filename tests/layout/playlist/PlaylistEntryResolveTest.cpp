/*
 * Checks how ResolveEntry turns one playlist line into a full path. Absolute entries stay as they
 * are, relative and backslash entries join the playlist's folder, and file URLs are decoded. Web
 * addresses, empty text and bad file URLs give no path. A second test shows that a relative
 * playlist path is first taken against the current folder.
 */
#include "layout/playlist/PlaylistEntryResolve.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velomar::layout::playlist {
namespace {

TEST(ResolveEntryTest, EntriesBecomeFullPaths)
{
    // Entries resolve against this playlist's folder, /data/Lists, and the playlist's own file
    // name never shows up in a result.
    const std::filesystem::path playlist = "/data/Lists/Road Trip.m3u";
    struct Case {
        std::string entry;
        std::optional<std::string> path;
    };
    // An empty path means ResolveEntry must return no value. The uppercase HTTP entry is expected
    // to be joined like a relative path, not skipped as a web address.
    const Case cases[] = {
        {"/music/a.mp3", "/music/a.mp3"},
        {"Songs/A Song.MP3", "/data/Lists/Songs/A Song.MP3"},
        {"../Music/a.mp3", "/data/Lists/../Music/a.mp3"},
        {"a.mp3", "/data/Lists/a.mp3"},
        // Written on Windows: backslashes separate, a leading one starts at the root.
        {"..\\Music\\Track 01.MP3", "/data/Lists/../Music/Track 01.MP3"},
        {"Sub\\b.wav", "/data/Lists/Sub/b.wav"},
        {"\\Music\\b.mp3", "/Music/b.mp3"},
        // A drive letter names no file here and stays as it is, for the worker to report.
        {"C:\\Music\\b.mp3", "C:\\Music\\b.mp3"},
        {"d:/Music/b.mp3", "d:/Music/b.mp3"},
        // A path of this system keeps its backslashes.
        {"/music/odd\\name.mp3", "/music/odd\\name.mp3"},
        {"file:///home/me/My%20Music/caf%C3%A9.mp3", "/home/me/My Music/caf\xC3\xA9.mp3"},
        {"file://localhost/srv/a%2.mp3", "/srv/a%2.mp3"},
        {"file:///C:/Music/a.mp3", "C:/Music/a.mp3"},
        {"http://radio.example/stream", std::nullopt},
        {"https://radio.example/stream", std::nullopt},
        {"ftp://files.example/a.mp3", std::nullopt},
        {"HTTP://radio.example/a.mp3", "/data/Lists/HTTP://radio.example/a.mp3"},
        {"", std::nullopt},
        {"file://", std::nullopt},
        {"file:///a%00b.mp3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto resolved = ResolveEntry(c.entry, playlist);
        // ASSERT leaves the test at the first case without a value, so the dereference below never
        // runs on an empty result.
        if (c.path) {
            ASSERT_TRUE(resolved.has_value()) << c.entry;
            EXPECT_EQ(resolved->string(), *c.path) << c.entry;
        } else {
            EXPECT_FALSE(resolved.has_value()) << c.entry;
        }
    }
}

TEST(ResolveEntryTest, RelativePlaylistIsTakenFromTheCurrentFolder)
{
    // Because the expected value is built from current_path(), the test holds whatever folder it
    // is run from.
    const auto resolved = ResolveEntry("a.mp3", "lists/x.m3u");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, std::filesystem::current_path() / "lists" / "a.mp3");
}

}  // namespace
}  // namespace velomar::layout::playlist
