// Print Cover...: the cover dialog over the layout's checked tracks, built
// afresh each time and gone when it closes.
#include "layout/cover/DefaultItems.h"
#include "ui/MainWindow.h"
#include "ui/cover/CoverDialog.h"

namespace velomar::ui {

void MainWindow::PrintCover()
{
    cover::QtCoverDialogs desktopDialogs;
    auto& dialogs = services_.coverDialogs ? *services_.coverDialogs : desktopDialogs;
    cover::CoverDialog dialog({services_.paths.dataFolder, services_.presenter, dialogs},
                              layout::cover::CheckedTitles(layout_), this);
    dialog.exec();
}

}  // namespace velomar::ui
