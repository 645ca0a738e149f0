// The track list: the rows shown from the layout, check boxes, selection,
// the popup, row dragging and files dropped on the window.
#include "ui/MainWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include "app/Settings.h"
#include "layout/TrackTexts.h"
#include "layout/UriList.h"
#include "ui/CommandTable.h"
#include "ui/Localize.h"

namespace velomar::ui {
namespace {

constexpr std::string_view kUriListType = "text/uri-list";

}  // namespace

void MainWindow::ScheduleRefresh()
{
    if (refreshScheduled_) {
        return;
    }
    refreshScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshScheduled_ = false;
            RefreshRows();
        },
        Qt::QueuedConnection);
}

// The list shows the layout as it stands: texts, check boxes and selection.
void MainWindow::RefreshRows()
{
    refreshing_ = true;
    const auto rows = static_cast<int>(layout_.RowCount());
    while (trackList_->topLevelItemCount() > rows) {
        delete trackList_->takeTopLevelItem(trackList_->topLevelItemCount() - 1);
    }
    while (trackList_->topLevelItemCount() < rows) {
        auto* item = new QTreeWidgetItem(trackList_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setTextAlignment(layout::kNumberColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int row = 0; row < rows; ++row) {
        auto* item = trackList_->topLevelItem(row);
        const auto index = static_cast<std::size_t>(row);
        for (int column = 0; column < layout::kColumnCount; ++column) {
            const auto text = column == layout::kLocationColumn
                                  ? ToDisplayName(layout_.Track(index).path)
                                  : ToQString(layout_.ColumnText(index, column));
            if (item->text(column) != text) {
                item->setText(column, text);
            }
        }
        const auto check = layout_.IsChecked(index) ? Qt::Checked : Qt::Unchecked;
        if (item->checkState(layout::kNumberColumn) != check) {
            item->setCheckState(layout::kNumberColumn, check);
        }
        if (item->isSelected() != layout_.IsSelected(index)) {
            item->setSelected(layout_.IsSelected(index));
        }
    }
    if (const auto selected = layout_.FirstSelected()) {
        auto* item = trackList_->topLevelItem(static_cast<int>(*selected));
        trackList_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    refreshing_ = false;

    const auto& totals = layout_.Totals();
    totalsPane_->setText(ToQString(totals.statusText));
    usageBar_->SetUsage(totals.totalSeconds);
    UpdateCommands();
}

void MainWindow::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (refreshing_ || column != layout::kNumberColumn || Dragging()) {
        return;
    }
    const int row = trackList_->indexOfTopLevelItem(item);
    if (row < 0) {
        return;
    }
    layout_.OnCheckChanged(static_cast<std::size_t>(row), item->checkState(column) == Qt::Checked);
    ScheduleRefresh();
}

void MainWindow::OnSelectionChanged()
{
    if (refreshing_) {
        return;
    }
    for (int row = 0; row < trackList_->topLevelItemCount(); ++row) {
        layout_.SetSelected(static_cast<std::size_t>(row), trackList_->topLevelItem(row)->isSelected());
    }
    UpdateCommands();
}

void MainWindow::ShowPopup(const QPoint& position)
{
    if (!trackList_->viewport()->rect().contains(position)) {
        return;
    }
    UpdateCommands();
    popup_->popup(trackList_->viewport()->mapToGlobal(position));
}

void MainWindow::BeginRowDrag(int row)
{
    layout_.SelectOnly(static_cast<std::size_t>(row));
    RefreshRows();
}

void MainWindow::DragRowOver(int row)
{
    const auto selected = layout_.FirstSelected();
    if (!selected || static_cast<std::size_t>(row) == *selected) {
        return;
    }
    layout_.MoveRow(*selected, static_cast<std::size_t>(row));
    RefreshRows();
    trackList_->scrollToItem(trackList_->topLevelItem(row));
}

void MainWindow::EndRowDrag()
{
    layout_.Renumber();
    RefreshRows();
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const auto* dropped = event->mimeData();
    const QString type =
        ToQString(kUriListType);
    if (dropped->hasFormat(type) && !layout::LocalPathsOfUriList(dropped->data(type).toStdString()).empty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString type =
        ToQString(kUriListType);
    const auto files = layout::LocalPathsOfUriList(event->mimeData()->data(type).toStdString());
    if (files.empty()) {
        return;
    }
    AddFiles(files);
    event->acceptProposedAction();
}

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
    RefreshRows();
}

bool MainWindow::RunExit(layout::ExitPath path)
{
    if (path == layout::ExitPath::Exit) {
        WaitForMeasurements();
    }
    if (!layout::ConfirmExit(path, layout::ExitSignals{deviceIdle_, stopRequest_}, document_,
                             services_.presenter)) {
        RefreshRows();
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
    if (RunExit(layout::ExitPath::Cancel)) {
        exited_ = true;
        logWindow_->hide();
        close();
    }
}

}  // namespace velomar::ui
