// The cover's default blocks for layouts of 0, 3 of 5 and 99 checked tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/CdLayout.h"
#include "layout/LayoutTestSupport.h"
#include "layout/cover/CoverModel.h"
#include "layout/cover/DefaultItems.h"

namespace velomar::layout::cover {
namespace {

// Position, colour and point size of one default block.
struct ItemExpectation {
    int x;
    int y;
    Rgb colour;
    int pointSize;
};

// The four blocks in their order: title, artist, track list, credit.
constexpr ItemExpectation kExpected[] = {
    {180, 10, kGreen, 160}, {180, 50, kYellow, 160}, {40, 100, kWhite, 90}, {40, 420, kWhite, 90}};

// lines is the count ItemLines gives for the list block; an empty list still splits into one empty
// line.
struct LayoutCase {
    const char* name;
    int rows;
    std::vector<int> unchecked;  // rows left unchecked
    std::string trackList;       // the expected text of the list block ("" when unchecked all)
    std::size_t lines;
};

// Builds the text the list block should hold for count checked tracks: numbers below 10 get a
// leading 0, two spaces come before the title, and CRLF separates the lines with none after the
// last, so 3 gives 01  Song 1, 02  Song 2 and 03  Song 3 joined by CRLF.
std::string NumberedList(int count)
{
    std::string text;
    for (int number = 1; number <= count; ++number) {
        if (number > 1) {
            text += "\r\n";
        }
        text += (number < 10 ? "0" : "") + std::to_string(number) + "  Song " + std::to_string(number);
    }
    return text;
}

class DefaultItemsTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DefaultItemsTest, ListTheCheckedTracksBetweenTitleArtistAndCredit)
{
    const auto& wanted = GetParam();
    test::ScriptedPresenter presenter;
    CdLayout layout(presenter, {});
    for (int row = 0; row < wanted.rows; ++row) {
        const bool unchecked = std::ranges::find(wanted.unchecked, row) != wanted.unchecked.end();
        // Rows are titled Song 1 onward by their position, so an unchecked row leaves a gap in the
        // titles but not in the list's numbers.
        layout.InsertTrack(test::MakeTrack({.title = "Song " + std::to_string(row + 1), .seconds = 60,
                                            .checked = !unchecked}));
    }

    // Only the checked titles reach DefaultCoverItems, which numbers them from 01.
    const auto items = DefaultCoverItems(CheckedTitles(layout));

    ASSERT_EQ(items.size(), std::size(kExpected));
    for (std::size_t index = 0; index < items.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(items[index].x, kExpected[index].x);
        EXPECT_EQ(items[index].y, kExpected[index].y);
        EXPECT_EQ(items[index].colour, kExpected[index].colour);
        EXPECT_EQ(items[index].pointSize, kExpected[index].pointSize);
        EXPECT_EQ(items[index].lineGap, 4);
        // All four blocks share one default font and a line gap of 4; only position, colour and
        // size differ.
        EXPECT_EQ(items[index].font, (CoverFont{"Verdana", 16, 400, false, false, false}));
        EXPECT_FALSE(items[index].selected || items[index].hover);
    }
    EXPECT_EQ(items[0].text, "Album Title");
    EXPECT_EQ(items[1].text, "Album Artist");
    EXPECT_EQ(items[2].text, wanted.trackList);
    EXPECT_EQ(ItemLines(items[2].text).size(), wanted.lines);
    EXPECT_FALSE(items[2].text.ends_with("\n")) << "no line break after the last track";
    // The credit block is compared line by line, so its break may be CRLF or LF.
    EXPECT_EQ(ItemLines(items[3].text), (std::vector<std::string>{"Made by Velomar", "https://www.velomar.org/"}));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DefaultItemsTest,
    ::testing::Values(LayoutCase{"none_of_two_checked", 2, {0, 1}, "", 1},
                      // Rows 2 and 4 unchecked: the list numbers the checked rows from 01.
                      LayoutCase{"three_of_five", 5, {1, 3}, "01  Song 1\r\n02  Song 3\r\n03  Song 5", 3},
                      LayoutCase{"ninety_nine", 99, {}, NumberedList(99), 99}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The picture path is built under the given folder, as images/cover.jpg.
TEST(CoverSettingsTest, StartWithThePictureFitToWidthTopLeftAndTheEdgeDrawn)
{
    const auto settings = DefaultCoverSettings("/usr/share/velomar");
    EXPECT_EQ(settings.picturePath, std::filesystem::path("/usr/share/velomar/images/cover.jpg"));
    EXPECT_TRUE(settings.usePicture);
    EXPECT_EQ(settings.background, kWhite);
    EXPECT_EQ(settings.pictureSize, PictureSize::FitToWidth);
    EXPECT_EQ(settings.horizontal, HorizontalAlign::Left);
    EXPECT_EQ(settings.vertical, VerticalAlign::Top);
    EXPECT_TRUE(settings.drawEdge);
    EXPECT_EQ(settings.insertFont, (CoverFont{"Verdana", 12, 400, false, false, false}));
}

TEST(ItemLinesTest, SplitAtLineBreaksAndJoinWithCarriageReturnLineFeed)
{
    // An empty text is one empty line, and a trailing break adds an empty last line.
    EXPECT_EQ(ItemLines(""), std::vector<std::string>{""});
    EXPECT_EQ(ItemLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ItemLines("a\r\n"), (std::vector<std::string>{"a", ""}));
    // JoinLines puts CRLF between elements, so an empty last element gives a trailing break,
    // undoing the split of "a\r\n" above.
    EXPECT_EQ(JoinLines({"a", "b", ""}), "a\r\nb\r\n");
}

}  // namespace
}  // namespace velomar::layout::cover
