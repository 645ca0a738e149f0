/*
 * Tests LineSplitter and SplitLines, which hand lines one at a time to a receiver that returns
 * whether to go on. A leading byte order mark is dropped, and a line feed ends a line while a
 * carriage return stays in it. A line longer than kMaxPlaylistLine is dropped whole, while one of
 * exactly that length is kept.
 */
#include "layout/playlist/PlaylistLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velomar::layout::playlist {
namespace {

// Lines come out the same however the bytes are cut into pieces.
TEST(LineSplitterTest, PiecesOfAnySizeGiveTheSameLines)
{
    // The expected lines show the mark gone, the \r kept, the empty line kept and the over-long
    // run of z left out entirely.
    const std::string text = "\xEF\xBB\xBFone\r\n\ntwo\n" + std::string(kMaxPlaylistLine + 1, 'z') + "\nlast";
    const std::vector<std::string> expected{"one\r", "", "two", "last"};
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, kMaxPlaylistLine, text.size()}) {
        std::vector<std::string> lines;
        LineSplitter splitter([&lines](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
        // Pieces of 1, 2 and 7 bytes, the limit and the whole text cut the mark and the long line
        // at every kind of boundary.
        for (std::size_t at = 0; at < text.size(); at += piece) {
            splitter.Feed(std::string_view(text).substr(at, piece));
        }
        splitter.Finish();
        EXPECT_EQ(lines, expected) << piece;
    }
}

TEST(LineSplitterTest, ReceiverStopsTheReading)
{
    std::vector<std::string> lines;
    SplitLines("a\nb\nc\n", [&lines](std::string_view line) {
        lines.emplace_back(line);
        // Returning false after the second line stops the reading, so c never arrives.
        return lines.size() < 2;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(LineSplitterTest, LineOfExactlyTheLimitIsKept)
{
    const std::string line(kMaxPlaylistLine, 'a');
    std::vector<std::string> lines;
    SplitLines(line + "\n", [&lines](std::string_view got) {
        lines.emplace_back(got);
        return true;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{line}));
}

}  // namespace
}  // namespace velomar::layout::playlist
