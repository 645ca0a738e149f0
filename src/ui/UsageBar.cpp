/*
 * Paints the disc usage bar from a stored seconds total. SetUsage keeps the value and asks for a
 * later paint. paintEvent draws a bordered bar across the full width and fills it with the
 * standard and overburn spans that layout::ComputeUsageFill works out from the value. It then
 * draws ticks and time labels in the strip below the bar, with an optional tiled picture behind
 * everything.
 */
#include "ui/UsageBar.h"

#include <QPainter>

#include "layout/UsageBar.h"
#include "ui/Colours.h"
#include "ui/ToQString.h"

namespace velomar::ui {
namespace {

const QColor kBackground(233, 240, 248);
const QColor kBorderTopLeft(0, 0, 120);
const QColor kBorderBottomRight(0, 0, 50);
const QColor kStandardFill(60, 120, 50);
const QColor kOverburnFill(204, 204, 0);

}  // namespace

UsageBar::UsageBar(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Disc usage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UsageBar::SetUsage(std::int64_t totalSeconds)
{
    value_ = layout::StoredUsage(totalSeconds);
    // The accessible text is minutes and zero-padded seconds of the stored value, so 125 reads as
    // 2:05.
    setAccessibleDescription(
        QStringLiteral("%1:%2").arg(value_ / 60).arg(value_ % 60, 2, 10, QLatin1Char('0')));
    // Painted with the next paint of the window: the layout tells of every
    // added track, and a repaint here would paint the whole window each time.
    update();
}

void UsageBar::SetBackground(const QPixmap& picture)
{
    background_ = picture;
    update();
}

void UsageBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!background_.isNull()) {
        painter.drawTiledPixmap(rect(), background_);
    }
    const int left = 0;
    const int right = width();
    // The bar takes the height above the label strip; ticks and labels are drawn from barBottom
    // downward.
    const int barBottom = height() - layout::kUsageLabelHeight;
    const QRect bar(left, 0, right - left, barBottom);

    painter.fillRect(bar, kBackground);
    painter.setPen(kBorderTopLeft);
    painter.drawLine(bar.topLeft(), bar.topRight());
    painter.drawLine(bar.topLeft(), bar.bottomLeft());
    painter.setPen(kBorderBottomRight);
    painter.drawLine(bar.bottomLeft(), bar.bottomRight());
    painter.drawLine(bar.topRight(), bar.bottomRight());

    const auto fill = layout::ComputeUsageFill(left, right, value_);
    // The fill is inset two pixels from the bar's top and bottom edges: with barBottom 26 it
    // covers rows 2 to 23, 22 pixels high.
    const int fillTop = 2;
    const int fillHeight = barBottom - 2 - fillTop;
    // An empty span is skipped.
    if (fill.standard.Width() > 0) {
        painter.fillRect(QRect(fill.standard.left, fillTop, fill.standard.Width(), fillHeight),
                         kStandardFill);
    }
    if (fill.overburn.Width() > 0) {
        painter.fillRect(QRect(fill.overburn.left, fillTop, fill.overburn.Width(), fillHeight),
                         kOverburnFill);
    }

    // Ticks use the palette's window text colour, so they follow the current style.
    painter.setPen(palette().color(QPalette::WindowText));
    for (const auto& tick : layout::UsageTicks(width())) {
        painter.drawLine(tick.x, barBottom, tick.x, barBottom + tick.length);
    }
    painter.setFont(SansSerifFont(11, QFont::Light));
    for (const auto& label : layout::UsageLabels(width())) {
        // Each label sits in a 60-pixel box starting at its x, aligned to the bottom of the strip.
        painter.drawText(QRect(label.x, barBottom, 60, layout::kUsageLabelHeight),
                         Qt::AlignLeft | Qt::AlignBottom, ToQString(label.text));
    }
}

}  // namespace velomar::ui
