#pragma once
// The track list: the CD layout's rows in a tree view over TrackListModel.
// The view's selection and the layout's are kept the same both ways: a
// click selects in the layout, and a row the layout selects (a move, an
// add, a delete) is selected in the view. Keys and the mouse beyond a tree
// view's own are TrackListEvents'; the row drag moves the pressed row to
// wherever the pointer goes.
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "layout/CdLayout.h"

namespace velomar::ui {

class TrackListEvents;
class TrackListModel;

class TrackList final : public QTreeView {
public:
    struct Steps {
        std::function<void()> openProperties;
        std::function<void(int row)> playRow;
    };

    // `model` shows `cdLayout` and outlives the list's use of it.
    TrackList(layout::CdLayout& cdLayout, TrackListModel& model, Steps steps, QWidget* parent);

    bool Dragging() const;
    // Selects in the view what the layout has selected, and makes the first
    // of it the current row, once the events at hand are handled: selecting
    // lays the view's rows out anew, which a thousand added rows must not
    // each cost.
    void FollowLayoutSelectionSoon();

private:
    void FollowLayoutSelection();
    void TakeViewSelection();
    // The row drag: the pressed row alone is selected, moves to each row the
    // pointer is over, and is numbered anew at the end.
    void BeginRowDrag(int row);
    void DragRowOver(int row);
    void EndRowDrag();

    layout::CdLayout& layout_;
    TrackListEvents* events_ = nullptr;
    QTimer followSelection_;
};

}  // namespace velomar::ui
