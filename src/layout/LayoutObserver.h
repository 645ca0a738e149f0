#pragma once
// What a view of the CD layout is told as the layout changes, so that it can
// follow it row by row instead of reading it whole. Rows that come or go are
// told of before and after the change, as item views want them; the other
// notices come after it. All come on the thread that changed the layout.
#include <cstddef>

namespace velomar::layout {

class LayoutObserver {
public:
    virtual ~LayoutObserver() = default;
    // `count` rows are about to stand from `first` on, the rows there moving
    // down; then they do.
    virtual void RowsToInsert(std::size_t first, std::size_t count) = 0;
    virtual void RowsInserted() = 0;
    // The `count` rows from `first` on are about to go, the rows after them
    // moving up; then they have gone.
    virtual void RowsToRemove(std::size_t first, std::size_t count) = 0;
    virtual void RowsRemoved() = 0;
    // What rows `first` to `last` (both included) show changed: texts, the
    // check, the number, or the track itself (rows that changed places).
    virtual void RowsChanged(std::size_t first, std::size_t last) = 0;
    // Which rows are selected changed.
    virtual void SelectionChanged() = 0;
    // The totals, the command state or the window title changed.
    virtual void StatusChanged() = 0;
};

}  // namespace velomar::layout
