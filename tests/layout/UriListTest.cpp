/*
 * Only file URIs with no host or with localhost yield paths, in list order, with percent escapes
 * turned into raw bytes. Comments, blank lines, other schemes or hosts, a broken escape and an
 * escaped NUL are all dropped.
 */
#include "layout/UriList.h"

#include <gtest/gtest.h>

namespace velomar::layout {
namespace {

TEST(UriListTest, OnlyLocalFilesComeThroughInTheListsOrderAsTheirBytes)
{
    const auto paths = LocalPathsOfUriList(
        "# a comment\r\n"
        "file:///music/a%20b.mp3\r\n"
        "http://example.org/c.mp3\r\n"
        "file://localhost/music/caf%E9.wav\r\n"
        "file://otherhost/music/d.mp3\r\n"
        "file:///music/folder\n"
        "file:///broken%2\r\n"
        "file:///nul%00byte\r\n"
        "\r\n");
    EXPECT_EQ(paths,
              (std::vector<std::filesystem::path>{"/music/a b.mp3", "/music/caf\xE9.wav", "/music/folder"}));
}

}  // namespace
}  // namespace velomar::layout
