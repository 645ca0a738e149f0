/*
 * A fixed-size widget that shows the cover at preview resolution and passes mouse and key input to
 * the shared CoverEditor. Every layout writes each item's bounds back into the editor, on Refresh
 * and again on each paint, so the editor's hit tests use the rectangles last drawn. Any editor
 * call that reports a change leads to a new layout and a repaint. The settings and the picture are
 * held by reference and read at each paint.
 */
#include "ui/cover/CoverPreview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include "ui/cover/CoverPaint.h"

namespace velomar::ui::cover {
namespace {

using layout::cover::CoverPoint;

// How far the hover and selection frames stand outside an item's bounds, on each side.
constexpr int kEdgeWidth = 2;

CoverPoint PointOf(const QMouseEvent& event)
{
    const auto position = event.position().toPoint();
    return {position.x(), position.y()};
}

CoverTarget PreviewTarget()
{
    // The whole preview rectangle at scale 1 and the preview dpi; the same target serves layout
    // and painting.
    return {layout::cover::PreviewRect(), 1.0, layout::cover::kPreviewDpi};
}

QRect Around(const layout::cover::CoverRect& bounds)
{
    return QRect(bounds.left, bounds.top, bounds.width, bounds.height)
        .adjusted(-kEdgeWidth, -kEdgeWidth, kEdgeWidth, kEdgeWidth);
}

}  // namespace

CoverPreview::CoverPreview(layout::cover::CoverEditor& editor, const layout::cover::CoverSettings& settings,
                           const QImage& picture, QWidget* parent)
    : QWidget(parent), editor_(editor), settings_(settings), picture_(picture)
{
    const auto rect = layout::cover::PreviewRect();
    // Fixed at the preview rectangle's size, so widget coordinates are cover coordinates.
    setFixedSize(rect.width, rect.height);
    // Mouse tracking delivers mouseMoveEvent without a button held, which the hover outline needs.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Cover preview"));
    setAccessibleDescription(QStringLiteral("Drag a text block to move it; double-click it to edit its text; "
                                            "Delete removes the selected block."));
    // Bounds are set before the first paint, so a click that comes first still hits the items.
    LayOut();
}

void CoverPreview::LayOut()
{
    const auto placements = LayOutItems(editor_.Items(), PreviewTarget(), *this);
    for (std::size_t index = 0; index < placements.size(); ++index) {
        // Placements come in the items' order, so each index names the same item in the editor.
        editor_.SetBounds(index, placements[index].bounds);
    }
}

void CoverPreview::Refresh()
{
    LayOut();
    update();
}

void CoverPreview::Changed(bool changed)
{
    if (changed) {
        Refresh();
    }
}

void CoverPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The paper: what shows where neither picture nor colour is drawn.
    painter.fillRect(rect(), Qt::white);
    const auto placements = PaintCover(painter, PreviewTarget(), settings_, picture_, editor_.Items());
    for (std::size_t index = 0; index < placements.size(); ++index) {
        const auto& item = editor_.Items()[index];
        // SetBounds runs before the frames below read item.bounds.
        editor_.SetBounds(index, placements[index].bounds);
        if (item.hover) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = Around(item.bounds);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        if (item.selected) {
            const auto outer = Around(item.bounds);
            // A raised outer frame and a sunken inner one, each one pixel wide, the inner inset by
            // one pixel.
            qDrawShadeRect(&painter, outer, palette(), false, 1);
            qDrawShadeRect(&painter, outer.adjusted(1, 1, -1, -1), palette(), true, 1);
        }
    }
}

void CoverPreview::mouseMoveEvent(QMouseEvent* event)
{
    const auto point = PointOf(*event);
    // During a drag the move goes to DragMove; otherwise it goes to MouseMove, which tracks the
    // hover.
    Changed(editor_.Dragging() ? editor_.DragMove(point) : editor_.MouseMove(point));
}

void CoverPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons keep QWidget's handling.
        QWidget::mousePressEvent(event);
        return;
    }
    // Focus is taken first, so Delete and Return reach this widget after a click.
    setFocus(Qt::MouseFocusReason);
    Changed(editor_.ButtonDown(PointOf(*event)));
}

void CoverPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    Changed(editor_.ButtonUp(PointOf(*event)));
}

void CoverPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Without a callback set, a double click does nothing.
    if (event->button() == Qt::LeftButton && onEditText_) {
        onEditText_();
    }
}

void CoverPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        Changed(editor_.DeleteSelected());
        return;
    }
    // Return and the keypad's Enter open the editor only when some block is selected.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEditText_ &&
        editor_.FirstSelected()) {
        onEditText_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CoverPreview::leaveEvent(QEvent* event)
{
    // The point (-1, -1) is outside the preview, so the hover goes off. During a drag the editor
    // is left alone, so the drag keeps following the pointer.
    if (!editor_.Dragging()) {
        Changed(editor_.MouseMove({-1, -1}));
    }
    QWidget::leaveEvent(event);
}

}  // namespace velomar::ui::cover
