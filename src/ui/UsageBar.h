#pragma once
// The disc usage bar: how much of an 80-minute disc the checked tracks fill,
// green up to 74 minutes and yellow beyond. The geometry is the core's
// (layout/UsageBar); this widget only paints it.
#include <QPixmap>
#include <QWidget>

#include <cstdint>

namespace velomar::ui {

class UsageBar final : public QWidget {
public:
    explicit UsageBar(QWidget* parent = nullptr);

    // Stores the total (at most 6400 s) and repaints at once.
    void SetUsage(std::int64_t totalSeconds);
    int Usage() const { return value_; }
    // The skin's window picture, tiled behind the bar and its labels; a
    // null picture paints the plain look.
    void SetBackground(const QPixmap& picture);

    QSize sizeHint() const override { return {400, 26 + 16}; }
    QSize minimumSizeHint() const override { return {160, 26 + 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
    QPixmap background_;
};

}  // namespace velomar::ui
