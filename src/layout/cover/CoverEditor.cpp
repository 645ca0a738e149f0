/*
 * Holds the cover's text blocks with their hover and selection flags, and turns pointer events on
 * the preview into changes of those flags and of block positions. MouseMove marks the first block
 * whose last laid-out bounds hold the pointer. ButtonDown starts a drag only when such a block is
 * hovered, and records the press point in start_ and last_. DragMove and ButtonUp then move that
 * block by the pointer's travel since last_, limited on each axis by AllowedMove. Hit tests use
 * the bounds that SetBounds stored after the last drawing, shifted by any move made since.
 */
#include "layout/cover/CoverEditor.h"

#include <algorithm>

#include "layout/cover/DefaultItems.h"

namespace velomar::layout::cover {

CoverEditor::CoverEditor(std::vector<CoverItem> items, CoverRect preview)
    : items_(std::move(items)), preview_(preview)
{
}

void CoverEditor::SetBounds(std::size_t index, const CoverRect& bounds)
{
    items_.at(index).bounds = bounds;
}

bool CoverEditor::MouseMove(CoverPoint point)
{
    // Every hover flag is cleared before the search, so `changed` records whether any block was
    // hovered before this move.
    bool changed = false;
    for (auto& item : items_) {
        changed = changed || item.hover;
        item.hover = false;
    }
    // Outside the preview no block is hovered, and a redraw is asked for only if one was hovered
    // before.
    if (!preview_.Contains(point)) {
        return changed;
    }
    // Where blocks overlap, the first in list order wins. Each move over any block reports a
    // change, even when the same block stays hovered.
    const auto under = std::ranges::find_if(items_, [point](const CoverItem& item) { return item.bounds.Contains(point); });
    if (under != items_.end()) {
        under->hover = true;
        changed = true;
    }
    return changed;
}

bool CoverEditor::ButtonDown(CoverPoint point)
{
    // The press only starts a drag; it returns false because nothing has moved yet.
    if (std::ranges::any_of(items_, &CoverItem::hover)) {
        dragging_ = true;
        start_ = point;
        last_ = point;
        return false;
    }
    // A press on a block that is not hovered leaves the selection as it is.
    if (std::ranges::any_of(items_, [point](const CoverItem& item) { return item.bounds.Contains(point); })) {
        return false;
    }
    // A press on empty space clears only the first selected block, and asks for a redraw.
    const auto selected = std::ranges::find_if(items_, &CoverItem::selected);
    if (selected == items_.end()) {
        return false;
    }
    selected->selected = false;
    return true;
}

// Example: position 10, size 50, start 0, extent 475, wanted -30 gives fitted 425, lowest 0 and
// highest 425. The clamp of -20 gives 0, so the move is -10. A block already at 450 keeps a
// highest of 450, so it may stay out but go no further.
int CoverEditor::AllowedMove(int position, int size, int start, int extent, int wanted)
{
    // Where the block's near edge may stand: inside the preview, or, for a
    // block larger than the preview, covering it; never further out than now.
    const int fitted = start + extent - size;
    const int lowest = std::min({start, fitted, position});
    const int highest = std::max({start, fitted, position});
    return std::clamp(position + wanted, lowest, highest) - position;
}

void CoverEditor::MoveFirstHovered(CoverPoint point)
{
    // The selection is cleared before the lookup, so every drag step leaves only the dragged block
    // selected.
    for (auto& item : items_) {
        item.selected = false;
    }
    const auto hovered = std::ranges::find_if(items_, &CoverItem::hover);
    if (hovered == items_.end()) {
        // With nothing hovered, last_ just follows the pointer.
        last_ = point;
        return;
    }
    const auto& bounds = hovered->bounds;
    // The wanted move is the pointer's travel since last_ on each axis.
    const int dx = AllowedMove(bounds.left, bounds.width, preview_.left, preview_.width, point.x - last_.x);
    const int dy = AllowedMove(bounds.top, bounds.height, preview_.top, preview_.height, point.y - last_.y);
    hovered->x += dx;
    hovered->y += dy;
    // Bounds move with x and y so that hit tests match the new place until the next SetBounds.
    hovered->bounds = bounds.Moved(dx, dy);
    hovered->selected = true;
    // The pointer keeps its hold on the spot of the block it grabbed: past
    // an edge the block waits until the pointer comes back to that spot.
    last_ = {last_.x + dx, last_.y + dy};
}

// Reports a change on every drag step, even when AllowedMove gave zero.
bool CoverEditor::DragMove(CoverPoint point)
{
    if (!dragging_) {
        return false;
    }
    MoveFirstHovered(point);
    return true;
}

bool CoverEditor::ButtonUp(CoverPoint point)
{
    if (!dragging_) {
        return false;
    }
    // The release point is applied as a last move before the drag ends, so the final step is not
    // lost.
    MoveFirstHovered(point);
    dragging_ = false;
    // MoveFirstHovered has already selected the hovered block. Because of that, this search finds
    // another unselected block under the pointer where blocks overlap, and that block becomes the
    // selection. When there is none, the hovered block stays selected.
    if (point == start_) {
        const auto clicked = std::ranges::find_if(
            items_, [point](const CoverItem& item) { return !item.selected && item.bounds.Contains(point); });
        if (clicked != items_.end()) {
            for (auto& item : items_) {
                item.selected = false;
            }
            clicked->selected = true;
        }
    }
    return true;
}

// The index follows list order; it is empty when nothing is selected.
std::optional<std::size_t> CoverEditor::FirstSelected() const
{
    const auto selected = std::ranges::find_if(items_, &CoverItem::selected);
    if (selected == items_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(selected - items_.begin());
}

bool CoverEditor::DeleteSelected()
{
    // erase_if returns how many were removed. Indices of later blocks shift down, so a stored
    // index must be looked up again.
    return std::erase_if(items_, [](const CoverItem& item) { return item.selected; }) > 0;
}

void CoverEditor::ReplaceText(std::size_t index, std::string text)
{
    // at() throws std::out_of_range for an index past the end, as do SetBounds and SetFont.
    items_.at(index).text = std::move(text);
}

void CoverEditor::Insert(std::string text, const CoverFont& font)
{
    // The new block comes last, so it loses hit-test ties to earlier blocks. Its bounds stay
    // empty, and so unhittable, until the next SetBounds.
    items_.push_back(InsertedItem(std::move(text), font));
}

void CoverEditor::SetFont(std::size_t index, const CoverFont& font, Rgb colour, int pointSize)
{
    auto& item = items_.at(index);
    item.font = font;
    item.colour = colour;
    item.pointSize = pointSize;
}

}  // namespace velomar::layout::cover
