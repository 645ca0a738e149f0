/*
 * An event filter on a tree view and its viewport. On top of the view's own behaviour, it adds
 * Enter to open properties, double-click to play, and a press-and-drag row move, reporting each
 * through the Steps callbacks. A press records its row and position. Moving with the left button
 * held past the drag distance starts the drag, and each later move reports the row under the
 * pointer. A release or Esc ends the drag. DoubleClickEvents is a smaller filter that runs one
 * action on any double-click.
 */
#include "ui/TrackListEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace velomar::ui {

TrackListEvents::TrackListEvents(QTreeView& list, Steps steps)
    : QObject(&list), list_(list), steps_(std::move(steps))
{
    list_.installEventFilter(this);
    // Mouse events go to the viewport and keys go to the view itself, so both need the filter.
    list_.viewport()->installEventFilter(this);
}

bool TrackListEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &list_ && event->type() == QEvent::KeyPress) {
        // Returning true consumes the event; returning false leaves it to the view.
        return OnKey(static_cast<QKeyEvent*>(event)->key());
    }
    if (watched == list_.viewport()) {
        return OnMouse(*event);
    }
    return false;
}

bool TrackListEvents::OnKey(int key)
{
    // During a drag only Esc is taken; every other key passes on to the view.
    if (dragging_) {
        if (key != Qt::Key_Escape) {
            return false;
        }
        EndDrag();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        steps_.openProperties();
        return true;
    }
    return false;
}

bool TrackListEvents::OnMouse(QEvent& event)
{
    switch (event.type()) {
        case QEvent::MouseButtonPress: {
            auto& mouse = static_cast<QMouseEvent&>(event);
            if (mouse.button() == Qt::LeftButton) {
                const int row = RowAt(mouse.position().toPoint());
                // A press below the last row leaves no pressed row, so the moves that follow start
                // no drag.
                pressedRow_ = row >= 0 ? std::optional<int>(row) : std::nullopt;
                pressPosition_ = mouse.position().toPoint();
            }
            // The press is not consumed, so the view still selects the row as usual.
            return false;
        }
        case QEvent::MouseMove: {
            auto& mouse = static_cast<QMouseEvent&>(event);
            if (!(mouse.buttons() & Qt::LeftButton) || !pressedRow_) {
                return false;
            }
            const auto position = mouse.position().toPoint();
            if (!dragging_) {
                if ((position - pressPosition_).manhattanLength() < QApplication::startDragDistance()) {
                    // Small moves under the drag distance are swallowed, so the view does not act
                    // on them either.
                    return true;
                }
                dragging_ = true;
                list_.setFocus();
                steps_.beginDrag(*pressedRow_);
            }
            // A pointer over no row reports nothing, and the dragged row stays where it last moved
            // to.
            if (const int row = RowAt(position); row >= 0) {
                steps_.dragOver(row);
            }
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            auto& mouse = static_cast<QMouseEvent&>(event);
            const int row = RowAt(mouse.position().toPoint());
            if (mouse.button() == Qt::LeftButton && row >= 0) {
                steps_.playRow(row);
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                EndDrag();
                return true;
            }
            // A release without a drag forgets the press and still reaches the view.
            pressedRow_.reset();
            return false;
        default:
            return false;
    }
}

int TrackListEvents::RowAt(const QPoint& viewportPosition) const
{
    const QModelIndex index = list_.indexAt(viewportPosition);
    return index.isValid() ? index.row() : -1;
}

void TrackListEvents::EndDrag()
{
    dragging_ = false;
    pressedRow_.reset();
    list_.releaseMouse();
    steps_.endDrag();
}

DoubleClickEvents::DoubleClickEvents(QObject& watched, std::function<void()> action)
    : QObject(&watched), action_(std::move(action))
{
    watched.installEventFilter(this);
}

bool DoubleClickEvents::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    // A double-click with any button runs the action and is consumed.
    action_();
    return true;
}

}  // namespace velomar::ui
