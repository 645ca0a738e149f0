/*
 * A tree view over TrackListModel that keeps its selection in step with the CdLayout's. A
 * selection change in the view goes straight to layout_.SelectRows. Changes from the layout arrive
 * through FollowLayoutSelectionSoon, which a zero-interval single-shot timer defers to
 * FollowLayoutSelection. The drag callbacks given to TrackListEvents move the single selected row
 * through the layout and renumber the rows when the drag ends.
 */
#include "ui/TrackList.h"

#include <QHeaderView>
#include <QItemSelection>

#include <algorithm>
#include <vector>

#include "ui/TrackListEvents.h"
#include "ui/TrackListModel.h"

namespace velomar::ui {

TrackList::TrackList(layout::CdLayout& cdLayout, TrackListModel& model, Steps steps, QWidget* parent)
    : QTreeView(parent), layout_(cdLayout)
{
    setModel(&model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setStretchLastSection(true);
    // The filter's three drag steps are bound to this list's own methods, while openProperties and
    // playRow pass straight through from the window.
    events_ = new TrackListEvents(*this, {std::move(steps.openProperties), std::move(steps.playRow),
                                          [this](int row) { BeginRowDrag(row); },
                                          [this](int row) { DragRowOver(row); }, [this] { EndRowDrag(); }});
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { TakeViewSelection(); });
    followSelection_.setSingleShot(true);
    // A zero interval fires once control returns to the event loop, and restarting the timer
    // before then folds many requests into one.
    followSelection_.setInterval(0);
    connect(&followSelection_, &QTimer::timeout, this, [this] { FollowLayoutSelection(); });
}

void TrackList::FollowLayoutSelectionSoon()
{
    followSelection_.start();
}

bool TrackList::Dragging() const
{
    return events_->Dragging();
}

// The layout's selection wins; the view's own change that follows finds the
// layout already agreeing, so the two settle after one round.
void TrackList::FollowLayoutSelection()
{
    const std::vector<std::size_t> wanted = layout_.SelectedRows();
    std::vector<std::size_t> shown;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        shown.push_back(static_cast<std::size_t>(index.row()));
    }
    // Sorting makes the comparison independent of the order in which the view lists its selected
    // rows.
    std::sort(shown.begin(), shown.end());
    if (shown != wanted) {
        QItemSelection selection;
        const int lastColumn = model()->columnCount() - 1;
        // Runs of consecutive rows become one range each; for example, wanted rows {2,3,4,7} give
        // the ranges 2–4 and 7–7.
        for (std::size_t first = 0; first < wanted.size();) {
            std::size_t last = first;
            while (last + 1 < wanted.size() && wanted[last + 1] == wanted[last] + 1) {
                ++last;
            }
            selection.select(model()->index(static_cast<int>(wanted[first]), 0),
                             model()->index(static_cast<int>(wanted[last]), lastColumn));
            first = last + 1;
        }
        // Replacing the view's selection emits selectionChanged, and TakeViewSelection then writes
        // the same rows back to the layout.
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (!wanted.empty()) {
        // NoUpdate moves the current row without touching the selection.
        selectionModel()->setCurrentIndex(model()->index(static_cast<int>(wanted.front()), 0),
                                          QItemSelectionModel::NoUpdate);
    }
}

void TrackList::TakeViewSelection()
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    layout_.SelectRows(rows);
}

void TrackList::BeginRowDrag(int row)
{
    layout_.SelectOnly(static_cast<std::size_t>(row));
}

void TrackList::DragRowOver(int row)
{
    const auto selected = layout_.FirstSelected();
    // Nothing to move when there is no selected row or the pointer is still over it.
    if (!selected || static_cast<std::size_t>(row) == *selected) {
        return;
    }
    // After the move, the dragged row stands at `row`, so the next dragOver compares against its
    // new place.
    layout_.MoveRow(*selected, static_cast<std::size_t>(row));
    scrollTo(model()->index(row, 0));
}

void TrackList::EndRowDrag()
{
    // The rows are renumbered once, at the end of the drag, instead of on every step.
    layout_.Renumber();
}

}  // namespace velomar::ui
