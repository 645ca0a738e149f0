#pragma once
// What the track list's keys and mouse mean beyond a tree view's own: Enter
// opens the properties, a double-click plays a row, and a press on a row
// moved past the drag distance drags that row to wherever the pointer goes
// (Esc or the release ends the drag where it is). The window is told each
// step; the filter only keeps where the press was.
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QTreeView;

namespace velomar::ui {

class TrackListEvents final : public QObject {
public:
    struct Steps {
        std::function<void()> openProperties;
        std::function<void(int row)> playRow;
        // The drag begins on `row`, goes over `row`, ends.
        std::function<void(int row)> beginDrag;
        std::function<void(int row)> dragOver;
        std::function<void()> endDrag;
    };

    TrackListEvents(QTreeView& list, Steps steps);

    bool Dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnKey(int key);
    bool OnMouse(QEvent& event);
    int RowAt(const QPoint& viewportPosition) const;
    void EndDrag();

    QTreeView& list_;
    Steps steps_;
    bool dragging_ = false;
    std::optional<int> pressedRow_;
    QPoint pressPosition_;
};

// A double-click on a widget (the status bar's device pane) runs `action`.
class DoubleClickEvents final : public QObject {
public:
    DoubleClickEvents(QObject& watched, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> action_;
};

}  // namespace velomar::ui
