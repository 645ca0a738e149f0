/*
 * Tiles a picture over a toolbar by filtering the toolbar's paint events; SetPicture stores the
 * picture and asks for a repaint.
 */
#include "ui/skins/ToolbarBand.h"

#include <QEvent>
#include <QPainter>

namespace velomar::ui::skins {

ToolbarBand::ToolbarBand(QToolBar& toolBar) : QObject(&toolBar), toolBar_(toolBar)
{
    toolBar_.installEventFilter(this);
}

void ToolbarBand::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    toolBar_.update();
}

bool ToolbarBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &toolBar_ && event->type() == QEvent::Paint && !picture_.isNull()) {
        QPainter painter(&toolBar_);
        painter.drawTiledPixmap(toolBar_.rect(), picture_);
        // Swallowing the event keeps the style's band from being painted over the picture; the
        // buttons are child widgets and paint themselves.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace velomar::ui::skins
