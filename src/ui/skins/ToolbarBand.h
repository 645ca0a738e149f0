#pragma once
// The toolbar band's picture, tiled behind the buttons. The style would
// paint the band over any background brush, so the band is painted here
// instead while it has a picture.
#include <QObject>
#include <QPixmap>
#include <QToolBar>

namespace velomar::ui::skins {

class ToolbarBand final : public QObject {
public:
    // Watches `toolBar`, which owns it.
    explicit ToolbarBand(QToolBar& toolBar);

    // A null picture gives the style's own band.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar& toolBar_;
    QPixmap picture_;
};

}  // namespace velomar::ui::skins
