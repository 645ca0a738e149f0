// Where the cover goes on the page, where its picture goes in it, and where
// the lines of a block go.
#include <gtest/gtest.h>

#include "layout/cover/CoverGeometry.h"

namespace velomar::layout::cover {
namespace {

TEST(PrintRectangleTest, StandsTwentyMillimetresFromThePapersCornerAndMeasuresTheCover)
{
    // 600 dpi with the printable area starting 50 and 60 pixels into the paper.
    const PrinterMetrics printer{600, 600, 50, 60};
    // Twenty millimetres at 600 dpi is 472.4, rounded to 472, then measured from the printable
    // area's start at 50 and 60; the cover is 2976 by 2858 pixels there.
    EXPECT_EQ(PrintRectangle(printer), (CoverRect{472 - 50, 472 - 60, 2976, 2858}));
    // Different resolutions across and down.
    EXPECT_EQ(PrintRectangle({300, 1200, 0, 0}), (CoverRect{236, 945, 1488, 5717}));
    // The scale is the printer's resolution over the screen's 96 dpi: 600 / 96 = 6.25.
    EXPECT_DOUBLE_EQ(PrintScale(printer), 6.25);
}

TEST(PrintRectangleTest, ThePreviewIsTheCoverAtNinetySixPixelsPerInch)
{
    EXPECT_EQ(PreviewRect(), (CoverRect{0, 0, 476, 457}));
}

TEST(FontPixelHeightTest, IsThePointSizeAtTheTargetsResolution)
{
    // Points times dpi over 72, with pointSize in tenths: 16 points at 96 dpi is 21.3, which
    // becomes 21, and 9 points at 1200 dpi is 150.
    EXPECT_EQ(FontPixelHeight(160, 96), 21);
    EXPECT_EQ(FontPixelHeight(90, 96), 12);
    EXPECT_EQ(FontPixelHeight(90, 1200), 150);
    EXPECT_EQ(FontPixelHeight(0, 96), 1) << "never a font of no height";
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    PictureSize size;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    // Printer pixels per screen pixel; Original multiplies the picture's size by it, so 80 by 40
    // becomes 500 by 250 at 6.25.
    double scale;
    CoverRect expected;
};

class PicturePlacementTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PicturePlacementTest, FollowsSizeModeAndAlignment)
{
    const auto& wanted = GetParam();
    CoverSettings settings;
    settings.pictureSize = wanted.size;
    settings.horizontal = wanted.horizontal;
    settings.vertical = wanted.vertical;
    // The area starts at (10, 20), so each expected rectangle is its offset inside the area plus
    // that corner.
    const auto placed = PicturePlacement({10, 20, 476, 457}, wanted.width, wanted.height, settings, wanted.scale);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(*placed, wanted.expected);
}

// Fit to width scales 200 by 100 to 476 by 238; fit to height scales 2007 by 1000 to 917 by 457
// and may overhang the area; alignment then places the result, with halves rounded toward zero.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PicturePlacementTest,
    ::testing::Values(
        PictureCase{"fit_width_top_left", 200, 100, PictureSize::FitToWidth, HorizontalAlign::Left,
                    VerticalAlign::Top, 1.0, {10, 20, 476, 238}},
        // (457 - 238) / 2 = 109.5 is rounded toward zero.
        PictureCase{"fit_width_centre", 200, 100, PictureSize::FitToWidth, HorizontalAlign::Centre,
                    VerticalAlign::Centre, 1.0, {10, 20 + 109, 476, 238}},
        PictureCase{"fit_width_bottom", 200, 100, PictureSize::FitToWidth, HorizontalAlign::Right,
                    VerticalAlign::Bottom, 1.0, {10, 20 + 457 - 238, 476, 238}},
        // 457 * 2007 / 1000 = 917; (476 - 917) / 2 = -220.5 becomes -220.
        PictureCase{"fit_height_centre_overhangs", 2007, 1000, PictureSize::FitToHeight, HorizontalAlign::Centre,
                    VerticalAlign::Top, 1.0, {10 - 220, 20, 917, 457}},
        PictureCase{"fit_height_right", 2007, 1000, PictureSize::FitToHeight, HorizontalAlign::Right,
                    VerticalAlign::Top, 1.0, {10 + 476 - 917, 20, 917, 457}},
        PictureCase{"original_on_screen", 80, 40, PictureSize::Original, HorizontalAlign::Left, VerticalAlign::Top,
                    1.0, {10, 20, 80, 40}},
        // A 600 dpi printer over a 96 dpi screen: 6.25 times the pixel size.
        PictureCase{"original_at_600_dpi", 80, 40, PictureSize::Original, HorizontalAlign::Left,
                    VerticalAlign::Bottom, 6.25, {10, 20 + 457 - 250, 500, 250}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PicturePlacementTest, APictureWithoutWidthOrHeightIsNoPicture)
{
    CoverSettings settings;
    for (const auto size : {PictureSize::FitToWidth, PictureSize::FitToHeight, PictureSize::Original}) {
        settings.pictureSize = size;
        // A zero or negative width or height gives no placement in any of the three size modes.
        EXPECT_FALSE(PicturePlacement({0, 0, 476, 457}, 0, 100, settings, 1.0).has_value());
        EXPECT_FALSE(PicturePlacement({0, 0, 476, 457}, 100, 0, settings, 1.0).has_value());
        EXPECT_FALSE(PicturePlacement({0, 0, 476, 457}, -5, 100, settings, 1.0).has_value());
    }
}

TEST(PlaceItemTest, StacksLinesWithTheGapAndBoundsCoverThemAll)
{
    CoverItem item;
    item.x = 40;
    item.y = 100;
    item.lineGap = 4;
    // Three lines of 15 pixels with a gap of 4 have tops at 100, 119 and 138; the bounds take the
    // widest line, 50, and run to 138 + 15 = 153, a height of 53.
    const std::vector<LineSize> sizes{{30, 15}, {50, 15}, {20, 15}};

    const auto onScreen = PlaceItem(item, {0, 0, 476, 457}, 1.0, sizes);
    ASSERT_EQ(onScreen.lines.size(), 3u);
    EXPECT_EQ(onScreen.lines[0], (CoverRect{40, 100, 30, 15}));
    EXPECT_EQ(onScreen.lines[1], (CoverRect{40, 119, 50, 15}));
    EXPECT_EQ(onScreen.lines[2], (CoverRect{40, 138, 20, 15}));
    EXPECT_EQ(onScreen.bounds, (CoverRect{40, 100, 50, 53}));

    // On a 1 200 dpi page: positions and gaps scale by 12.5, the lines come
    // measured at the printer.
    const std::vector<LineSize> printed{{375, 190}, {625, 190}};
    // On the page, x 40 and y 100 scale to 500 and 1250 and the gap of 4 scales to 50, while the
    // line sizes are used as given: the second line's top is 1250 + 190 + 50 = 1490.
    const auto onPage = PlaceItem(item, {945, 945, 5953, 5717}, 12.5, printed);
    ASSERT_EQ(onPage.lines.size(), 2u);
    EXPECT_EQ(onPage.lines[0], (CoverRect{945 + 500, 945 + 1250, 375, 190}));
    EXPECT_EQ(onPage.lines[1], (CoverRect{945 + 500, 945 + 1300 + 190, 625, 190}));
    EXPECT_EQ(onPage.bounds, (CoverRect{1445, 2195, 625, 1300 + 190 + 190 - 1250}));
}

}  // namespace
}  // namespace velomar::layout::cover
