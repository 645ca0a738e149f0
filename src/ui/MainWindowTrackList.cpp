// The track list's part of the window: the status the layout shows, the
// popup, files dropped on the window, and the waits before an exit.
#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>

#include "app/Settings.h"
#include "ui/CommandTable.h"
#include "ui/Localize.h"

namespace velomar::ui {

// The totals give pane 1 its text and the usage bar its seconds; the commands are updated because
// their state may follow the totals.
void MainWindow::ShowStatus()
{
    const auto& totals = layout_.Totals();
    statusPanes_->SetText(1, totals.statusText);
    usageBar_->SetUsage(totals.totalSeconds);
    UpdateCommands();
}

void MainWindow::ShowPopup(const QPoint& position)
{
    // The position is in viewport coordinates; a point outside the viewport's rect shows no popup.
    if (!trackList_->viewport()->rect().contains(position)) {
        return;
    }
    // The commands are updated first so that the popup's items show the current state.
    UpdateCommands();
    popup_->popup(trackList_->viewport()->mapToGlobal(position));
}

// Esc never closes the main window.
void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Files dropped anywhere on the window are dropped on the list.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A row and column of -1 with an empty parent ask the model about a drop that is on no item.
    if (trackModel_->canDropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, {})) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (trackModel_->dropMimeData(event->mimeData(), Qt::CopyAction, -1, -1, {})) {
        event->acceptProposedAction();
    }
}

// Blocks until the layout's pending measurements reach zero. The loop waits for events rather than
// spinning, and it delivers none of the user's, so the measurement results arrive while clicks and
// keys don't.
void MainWindow::WaitForMeasurements()
{
    if (layout_.PendingMeasurements() == 0) {
        return;
    }
    setCursor(Qt::BusyCursor);
    while (layout_.PendingMeasurements() > 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    UpdateBusyCursor();
}

// Only the Exit path waits for measurements. When ConfirmExit refuses, nothing is stopped or
// saved; otherwise a running search is stopped before the settings are stored and saved.
bool MainWindow::RunExit(layout::ExitPath path)
{
    if (path == layout::ExitPath::Exit) {
        WaitForMeasurements();
    }
    if (!layout::ConfirmExit(path, layout::ExitSignals{deviceIdle_, stopRequest_}, document_,
                             services_.presenter)) {
        return false;
    }
    if (search_->Searching()) {
        search_->StopSearch();
    }
    StoreWindowSettings();
    app::SaveSettings(settings_, services_.paths);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once exited_ is set, a later close is accepted without asking again. This covers the close()
    // that CancelPath makes.
    if (exited_ || RunExit(layout::ExitPath::Exit)) {
        exited_ = true;
        logWindow_->hide();
        event->accept();
        return;
    }
    event->ignore();
}

void MainWindow::CancelPath()
{
    if (exited_) {
        return;
    }
    // exited_ is set before close(), so closeEvent accepts at once.
    if (RunExit(layout::ExitPath::Cancel)) {
        exited_ = true;
        logWindow_->hide();
        close();
    }
}

}  // namespace velomar::ui
