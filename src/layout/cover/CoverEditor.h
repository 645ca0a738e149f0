#pragma once
// The text blocks of the cover and what the mouse and keys do to them on the
// preview: hover, drag, click, the selection, Delete, Insert Text, the text
// and font edits. Each handler tells whether the preview must be drawn again.
//
// A block never leaves the preview: a drag stops where the block would
// cross the preview's edge (a block larger than the preview may only cover
// it), and never takes a block further out than it already is. A block
// dragged off the preview could no longer be pointed at, yet it would print.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "layout/cover/CoverModel.h"

namespace velomar::layout::cover {

class CoverEditor {
public:
    CoverEditor(std::vector<CoverItem> items, CoverRect preview);

    const std::vector<CoverItem>& Items() const { return items_; }
    const CoverRect& Preview() const { return preview_; }
    // Where the block was laid out on the preview (after every drawing).
    void SetBounds(std::size_t index, const CoverRect& bounds);

    // The mouse moved with no button held.
    bool MouseMove(CoverPoint point);
    // The left button went down; a hovered block starts a drag.
    bool ButtonDown(CoverPoint point);
    // The mouse moved while dragging: the first hovered block follows it and
    // becomes the only selected one.
    bool DragMove(CoverPoint point);
    // The left button went up; a click (up where it went down) selects the
    // first unselected block under the pointer.
    bool ButtonUp(CoverPoint point);
    bool Dragging() const { return dragging_; }

    // The block a double click or Font... works on: the first selected one.
    std::optional<std::size_t> FirstSelected() const;
    // Delete: every selected block goes. False when none was selected.
    bool DeleteSelected();
    void ReplaceText(std::size_t index, std::string text);
    // Insert Text: a new block appended at (10, 10).
    void Insert(std::string text, const CoverFont& font);
    // Font...: font, colour and point size taken over together.
    void SetFont(std::size_t index, const CoverFont& font, Rgb colour, int pointSize);

private:
    // Per axis: the move along it that keeps the bounds within the preview.
    static int AllowedMove(int position, int size, int start, int extent, int wanted);
    void MoveFirstHovered(CoverPoint point);

    std::vector<CoverItem> items_;
    CoverRect preview_;
    bool dragging_ = false;
    CoverPoint start_;
    CoverPoint last_;
};

}  // namespace velomar::layout::cover
