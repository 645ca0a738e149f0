/*
 * Keeps a colour value and shows it as a framed swatch icon; a click opens a ColourPalette just
 * below the button. An accepted choice comes back through SetColour, which updates both the stored
 * value and the icon.
 */
#include "ui/options/ColourButton.h"

#include <QPainter>

#include "ui/Colours.h"
#include "ui/options/ColourPalette.h"

namespace velomar::ui::options {

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent)
{
    setIconSize(QSize(40, 14));
    setMinimumWidth(64);
    connect(this, &QPushButton::clicked, this, [this] { OpenPalette(); });
}

void ColourButton::SetColour(std::uint32_t colorRef)
{
    colour_ = colorRef;
    QPixmap swatch(iconSize());
    swatch.fill(ColourFromColorRef(colorRef));
    QPainter frame(&swatch);
    frame.setPen(palette().color(QPalette::WindowText));
    // Shrinking by one pixel keeps the right and bottom frame lines inside the pixmap.
    frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    frame.end();
    setIcon(QIcon(swatch));
    setAccessibleDescription(ColourFromColorRef(colorRef).name());
}

void ColourButton::OpenPalette()
{
    ColourPalette palette(colour_, this);
    palette.move(mapToGlobal(QPoint(0, height())));
    if (palette.exec() == QDialog::Accepted && palette.Chosen()) {
        SetColour(*palette.Chosen());
    }
}

}  // namespace velomar::ui::options
