// What the workers tell the main window, and the search panel they serve.
#include "ui/MainWindow.h"

#include <QApplication>

#include "import/extract/ExtractTrack.h"
#include "platform/MessageIds.h"
#include "ui/Localize.h"

namespace velomar::ui {

// Returns 1 for a message it handled and 0 otherwise. A message whose record yields no payload of
// the expected type also counts as unhandled.
std::intptr_t MainWindow::OnMessage(platform::Message& message)
{
    switch (message.id) {
        case platform::WM_ENTRY_READY:
            if (auto track = message.record.Take<layout::LayoutTrack>()) {
                layout_.InsertTrack(std::move(track));
                return 1;
            }
            return 0;
        case platform::WM_EXTRACTED_FILE:
            if (auto notice = message.record.Take<velomar::import::ExtractedFileNotice>()) {
                addQueue_->Append(layout::add::AddRequest{notice->path, notice->artist, notice->album, true});
                return 1;
            }
            return 0;
        case platform::WM_SEARCH_FINISHED:
            // The search reports its end with wParam and lParam, and the buttons and cursor are
            // then brought up to date.
            search_->OnSearchFinished(message.wParam, message.lParam);
            UpdateSearchButtons();
            return 1;
        case platform::WM_MEASURE_DONE: {
            // The measurement with the id in wParam is finished whether or not a track came back;
            // a missing track is passed on as nullopt.
            auto measured = message.record.Take<layout::LayoutTrack>();
            layout_.FinishMeasurement(
                static_cast<std::uint64_t>(message.wParam),
                measured ? std::optional<layout::LayoutTrack>(std::move(*measured)) : std::nullopt);
            return 1;
        }
        default:
            return 0;
    }
}

bool MainWindow::Searching() const
{
    // Returns false when search_ is null, so this can be asked before the search exists.
    return search_ && search_->Searching();
}

void MainWindow::SearchNow()
{
    const auto folder = SelectedFolder();
    // With no folder selected, an empty path is passed.
    search_->SearchNow(folder.value_or(std::filesystem::path{}), searchPanel_->Query());
    UpdateSearchButtons();
}

void MainWindow::StopSearch()
{
    search_->StopSearch();
    UpdateSearchButtons();
}

void MainWindow::UpdateSearchButtons()
{
    searchPanel_->ShowSearching(search_->Searching());
    UpdateBusyCursor();
    UpdateCommands();
}

// Chooses by priority: an open import dialog gives the wait cursor, even while adding or
// searching; otherwise adding or searching gives the busy cursor; and with none of these the
// default cursor returns.
void MainWindow::UpdateBusyCursor()
{
    if (!importDialog_.isNull()) {
        setCursor(Qt::WaitCursor);
    } else if (adding_ || Searching()) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void MainWindow::RemoveUncheckedRows()
{
    layout_.RemoveUncheckedSearchRows();
    // The player is told after the rows are gone, so that it can catch up with the layout.
    PlayerRowsChanged();
}

// While a run ends, its rows are delivered, but no click or key is: a click
// could start a nested search or listing.
void MainWindow::DispatchPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::OnAddingChanged(bool adding)
{
    // The queued call runs the lambda later from this window's event loop, so adding_ and the
    // cursor change only on the window's thread, whichever thread calls.
    QMetaObject::invokeMethod(
        this,
        [this, adding] {
            adding_ = adding;
            UpdateBusyCursor();
        },
        Qt::QueuedConnection);
}

void MainWindow::OnFailuresLogged()
{
    // Queued like OnAddingChanged, so the log window is shown on the window's own thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            logWindow_->show();
            logWindow_->raise();
        },
        Qt::QueuedConnection);
}

void MainWindow::SetStatusPane(int pane, const std::string& text)
{
    statusPanes_->SetText(pane, text);
}

void MainWindow::SetRecorderList(const std::vector<std::string>& displayNames)
{
    // The names are copied; ShowOptions hands them to the options dialog.
    recorderNames_ = displayNames;
}

}  // namespace velomar::ui
