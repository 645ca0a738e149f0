#include "ui/StatusPanes.h"

#include <QLabel>
#include <QStatusBar>

#include "ui/ToQString.h"
#include "ui/TrackListEvents.h"

namespace velomar::ui {
namespace {

constexpr int kDevicePaneWidth = 255;
constexpr int kBarHeight = 20;

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar, std::function<void()> openRecorderOptions)
    : device_(new QLabel(&bar)), totals_(new QLabel(&bar))
{
    device_->setFixedWidth(kDevicePaneWidth);
    device_->setAccessibleName(QStringLiteral("Device"));
    totals_->setAccessibleName(QStringLiteral("Totals"));
    // The double click opens the options on the recorder's page, once the
    // click's own events are done with.
    new DoubleClickEvents(*device_, [&bar, open = std::move(openRecorderOptions)] {
        QMetaObject::invokeMethod(&bar, open, Qt::QueuedConnection);
    });
    bar.addWidget(device_);
    bar.addWidget(totals_, 1);
    bar.setMinimumHeight(kBarHeight);
}

void StatusPanes::SetText(int pane, const std::string& text)
{
    Pane(pane).setText(ToQString(text));
}

}  // namespace velomar::ui
