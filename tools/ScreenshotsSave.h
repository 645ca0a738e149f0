// Writing one screenshot: the window as it is drawn now, as NAME.png in the
// folder, its path printed for the script that collects them.
#pragma once

#include <QString>
#include <QWidget>

namespace velomar::ui::tools {

void SaveScreenshot(QWidget& window, const QString& folder, const QString& name);

}  // namespace velomar::ui::tools
