// What the mouse and keys do to the cover's blocks: hover, drag, click,
// Delete, Insert Text and the font, and that no block leaves the preview.
#include <gtest/gtest.h>

#include "layout/cover/CoverEditor.h"
#include "layout/cover/CoverGeometry.h"

namespace velomar::layout::cover {
namespace {

// Puts the block's position and its bounds at the same corner; every other field keeps CoverItem's
// default, such as a pointSize of 90.
CoverItem Block(int x, int y, int width, int height, std::string text)
{
    CoverItem item;
    item.x = x;
    item.y = y;
    item.bounds = {x, y, width, height};
    item.text = std::move(text);
    return item;
}

class CoverEditorTest : public ::testing::Test {
protected:
    // Three blocks apart: A at (100, 100), B at (300, 50), C at (40, 300).
    CoverEditor editor_{{Block(100, 100, 80, 20, "A"), Block(300, 50, 60, 30, "B"), Block(40, 300, 120, 40, "C")},
                        PreviewRect()};

    const CoverItem& Item(std::size_t index) const { return editor_.Items()[index]; }
    std::vector<bool> Selected() const
    {
        std::vector<bool> flags;
        for (const auto& item : editor_.Items()) {
            flags.push_back(item.selected);
        }
        return flags;
    }
    // A press at `from`, moves through `path` and the release at its end.
    void Drag(CoverPoint from, const std::vector<CoverPoint>& path)
    {
        // The hover must be reported first, because ButtonDown acts only on the block that the
        // last MouseMove left hovered.
        editor_.MouseMove(from);
        editor_.ButtonDown(from);
        ASSERT_TRUE(editor_.Dragging());
        // Every point but the last is a DragMove and the last is the release, so a one-point path,
        // as Click uses, presses and releases without moving.
        for (std::size_t step = 0; step + 1 < path.size(); ++step) {
            EXPECT_TRUE(editor_.DragMove(path[step]));
        }
        EXPECT_TRUE(editor_.ButtonUp(path.back()));
        EXPECT_FALSE(editor_.Dragging());
    }
    void Click(CoverPoint at) { Drag(at, {at}); }
};

// A spans x 100 to 180 and y 100 to 120; MouseMove returns true only when some block's hover
// changes.
TEST_F(CoverEditorTest, HoverFollowsThePointerAndAsksForADrawingOnlyOnAChange)
{
    EXPECT_TRUE(editor_.MouseMove({110, 105}));
    EXPECT_TRUE(Item(0).hover);
    EXPECT_TRUE(editor_.MouseMove({320, 60})) << "A loses its hover, B gains it";
    EXPECT_FALSE(Item(0).hover);
    EXPECT_TRUE(Item(1).hover);
    EXPECT_TRUE(editor_.MouseMove({5, 5}));
    EXPECT_FALSE(Item(1).hover);
    EXPECT_FALSE(editor_.MouseMove({6, 6})) << "nothing was or became hovered";
    // Right and bottom edges lie outside a block.
    EXPECT_FALSE(editor_.MouseMove({180, 105}));
    EXPECT_FALSE(editor_.MouseMove({110, 120}));
}

TEST_F(CoverEditorTest, APointerOutsideThePreviewHoversNothingEvenOverABlocksBounds)
{
    // The block reaches x 600, but the preview ends at 476, so only the part inside the preview
    // can be hovered.
    CoverEditor editor({Block(400, 400, 200, 100, "wide")}, PreviewRect());
    EXPECT_TRUE(editor.MouseMove({450, 420}));
    EXPECT_TRUE(editor.MouseMove({500, 420})) << "the hover goes: x 500 is past the preview's 476 pixels";
    EXPECT_FALSE(editor.Items()[0].hover);
    EXPECT_FALSE(editor.MouseMove({520, 430}));
    EXPECT_FALSE(editor.Items()[0].hover);
}

TEST_F(CoverEditorTest, DraggingMovesTheHoveredBlockWithItsBoundsAndSelectsOnlyIt)
{
    Click({320, 60});
    ASSERT_EQ(Selected(), (std::vector<bool>{false, true, false}));

    // From (110, 105) to (135, 100) the pointer moved by (25, -5), so A goes from (100, 100) to
    // (125, 95).
    Drag({110, 105}, {{120, 110}, {135, 100}});
    EXPECT_EQ(Item(0).x, 125);
    EXPECT_EQ(Item(0).y, 95);
    EXPECT_EQ(Item(0).bounds, (CoverRect{125, 95, 80, 20}));
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Item(1).x, 300) << "the other blocks stay";
}

TEST_F(CoverEditorTest, ABlockStopsAtThePreviewsEdgeAndWaitsForThePointerToComeBack)
{
    editor_.MouseMove({110, 105});
    editor_.ButtonDown({110, 105});
    editor_.DragMove({1000, 105});
    // A is 80 wide: its left edge stops at 476 - 80 = 396.
    EXPECT_EQ(Item(0).x, 396);
    EXPECT_EQ(Item(0).bounds.Right(), 476);
    editor_.DragMove({900, 105});
    EXPECT_EQ(Item(0).x, 396) << "the pointer has not come back to A's spot yet";
    // Grabbed 10 pixels into A, the pointer left A's spot at 406; back at
    // 400 it takes A 6 pixels left.
    editor_.DragMove({400, 105});
    editor_.ButtonUp({400, 105});
    EXPECT_EQ(Item(0).x, 390);

    // Pressed at x 395, inside A's new span of 390 to 470; the far drags pin A first to the corner
    // (0, 0), then to 476 - 80 = 396 across and 457 - 20 = 437 down.
    Drag({395, 105}, {{-500, -500}});
    EXPECT_EQ(Item(0).bounds, (CoverRect{0, 0, 80, 20}));
    Drag({5, 5}, {{2000, 2000}});
    EXPECT_EQ(Item(0).bounds, (CoverRect{396, 437, 80, 20}));
}

TEST_F(CoverEditorTest, ABlockLargerThanThePreviewMayOnlyCoverItAndNeverGoesFurtherOut)
{
    // The list of 99 tracks: far taller than the preview, its top at 100.
    CoverEditor editor({Block(40, 100, 200, 1600, "list")}, PreviewRect());
    // The lambda skips DragMove, so the release alone moves the block.
    const auto drag = [&editor](CoverPoint from, CoverPoint to) {
        editor.MouseMove(from);
        editor.ButtonDown(from);
        editor.ButtonUp(to);
    };
    // A block taller than the preview may move only toward covering it: down by 100 would take its
    // top further from 0, so y stays 100, while up by 50 is allowed.
    drag({50, 200}, {50, 300});
    EXPECT_EQ(editor.Items()[0].y, 100) << "down would take it further out";
    drag({50, 200}, {50, 150});
    EXPECT_EQ(editor.Items()[0].y, 50);
    // Far up, it stops once its bottom meets 457, with its top then at 457 - 1600 = -1143; moving
    // back down by 10 still leaves it covering the preview.
    drag({50, 200}, {50, -3000});
    EXPECT_EQ(editor.Items()[0].bounds.Bottom(), 457) << "its bottom stops at the preview's";
    drag({50, 200}, {50, 210});
    EXPECT_EQ(editor.Items()[0].bounds.Bottom(), 467);
}

TEST_F(CoverEditorTest, AClickSelectsTheBlockAndOneBesideAllBlocksClearsTheSelection)
{
    Click({110, 105});
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(editor_.FirstSelected(), 0u);
    Click({110, 105});
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false})) << "an already selected block stays selected";
    Click({50, 310});
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Item(2).x, 40) << "a click moves nothing";

    // A press beside all blocks returns true because it cleared a selection, and it starts no
    // drag.
    editor_.MouseMove({5, 5});
    EXPECT_TRUE(editor_.ButtonDown({5, 5}));
    EXPECT_FALSE(editor_.Dragging());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(editor_.ButtonDown({5, 5})) << "nothing left to deselect";
    EXPECT_EQ(editor_.FirstSelected(), std::nullopt) << "a double click has nothing to edit";
}

TEST_F(CoverEditorTest, APressOnABlockThatIsNotHoveredChangesNothing)
{
    Click({110, 105});
    editor_.MouseMove({5, 5});
    // The pointer jumped onto B without a move being reported.
    EXPECT_FALSE(editor_.ButtonDown({320, 60}));
    EXPECT_FALSE(editor_.Dragging());
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
}

TEST_F(CoverEditorTest, DeleteRemovesTheSelectedBlockAndWithoutOneChangesNothing)
{
    EXPECT_FALSE(editor_.DeleteSelected());
    EXPECT_EQ(editor_.Items().size(), 3u);
    Click({320, 60});
    // Removing B keeps the others in their order and leaves nothing selected, so a second Delete
    // returns false.
    EXPECT_TRUE(editor_.DeleteSelected());
    ASSERT_EQ(editor_.Items().size(), 2u);
    EXPECT_EQ(Item(0).text, "A");
    EXPECT_EQ(Item(1).text, "C");
    EXPECT_FALSE(editor_.DeleteSelected());
}

TEST_F(CoverEditorTest, InsertTextAppendsAGreenNinePointBlockAtTenTen)
{
    const CoverFont font{"Verdana", 12};
    // The insert font becomes the block's font, while its size is set apart: pointSize 90 is in
    // tenths of a point, as FontPixelHeight(90, 96) giving 12 pixels, nine points at 96 dpi,
    // shows.
    editor_.Insert("new\r\nlines", font);
    ASSERT_EQ(editor_.Items().size(), 4u);
    const auto& added = editor_.Items().back();
    EXPECT_EQ(added.x, 10);
    EXPECT_EQ(added.y, 10);
    EXPECT_EQ(added.text, "new\r\nlines");
    EXPECT_EQ(added.colour, kGreen);
    EXPECT_EQ(added.pointSize, 90);
    EXPECT_EQ(added.lineGap, 4);
    EXPECT_EQ(added.font, font);
    EXPECT_FALSE(added.selected);
}

TEST_F(CoverEditorTest, TheTextAndTheFontChangeOnlyTheirBlock)
{
    // ReplaceText and SetFont address a block by index; SetFont sets the font, the colour and the
    // pointSize together.
    editor_.ReplaceText(1, "changed");
    const CoverFont bold{"DejaVu Serif", 24, 700, true, false, false};
    editor_.SetFont(2, bold, Rgb{10, 20, 30}, 245);
    EXPECT_EQ(Item(1).text, "changed");
    EXPECT_EQ(Item(2).font, bold);
    EXPECT_EQ(Item(2).colour, (Rgb{10, 20, 30}));
    EXPECT_EQ(Item(2).pointSize, 245);
    EXPECT_EQ(Item(0).text, "A");
    EXPECT_EQ(Item(0).pointSize, 90);
}

}  // namespace
}  // namespace velomar::layout::cover
