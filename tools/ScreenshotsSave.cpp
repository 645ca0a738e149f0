#include "tools/ScreenshotsSave.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace velomar::ui::tools {

void SaveScreenshot(QWidget& window, const QString& folder, const QString& name)
{
    // Pending layout and paint events first, so the grab shows the window settled.
    QApplication::processEvents();
    const auto file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "velomar-screenshots: cannot write %s\n", file.toLocal8Bit().constData());
        return;
    }
    std::printf("%s\n", file.toLocal8Bit().constData());
}

}  // namespace velomar::ui::tools
