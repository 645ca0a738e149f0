// The main window's commands of the burn flow: Burn Now!, Erase ReWritable
// and the CD-Text information. Their dialogs are modal and open beside the
// window's own event loop, so nothing here waits for them.
#include "ui/MainWindow.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/session/BurnAssembly.h"
#include "burn/session/CdTextInfo.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/burn/BurnDialog.h"
#include "ui/burn/CdTextDialog.h"
#include "ui/burn/EraseDialog.h"

namespace velomar::ui {

burn::BurnDialog* MainWindow::OpenBurnDialog() const
{
    return burnDialog_;
}

burn::EraseDialog* MainWindow::OpenEraseDialog() const
{
    return eraseDialog_;
}

burn::CdTextDialog* MainWindow::OpenCdTextDialog() const
{
    return cdTextDialog_;
}

// While the eject after a failed or cancelled burn runs, or the tray moves,
// the drive belongs to that thread.
bool MainWindow::RefuseBusyDrive()
{
    if (!DriveBusy()) {
        return false;
    }
    app::LangMessageBox(services_.presenter, app::kTextDeviceBusy,
                        {app::MessageButtons::Ok, app::MessageIcon::Information});
    return true;
}

void MainWindow::BurnNow()
{
    if (!recorder_ || recorder_->Driver() == nullptr) {
        app::LangMessageBox(services_.presenter, app::kTextNoWriterForCommand,
                            {app::MessageButtons::Ok, app::MessageIcon::Stop});
        return;
    }
    if (RefuseBusyDrive() || burnDialog_) {
        return;
    }
    WaitForMeasurements();
    auto tracks = velomar::burn::TracksToBurn(layout_, services_.presenter);
    if (tracks.empty()) {
        return;
    }
    auto* dialog = new burn::BurnDialog({settings_, services_.presenter, *recorder_, std::move(tracks), *logWindow_,
                                   *eject_, [this](std::string_view topic) { OpenHelp(topic); }},
                                  this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    burnDialog_ = dialog;
    dialog->show();
}

void MainWindow::EraseRewritable()
{
    if (!recorder_ || recorder_->Transport() == nullptr || recorder_->Driver() == nullptr) {
        app::LangMessageBox(services_.presenter, app::kTextDriverNotInitialized,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    if (RefuseBusyDrive() || eraseDialog_) {
        return;
    }
    const auto* writer = recorder_->Transport()->SelectedRecord();
    auto imageRecorder = writer != nullptr && drive::discovery::IsImageRecorder(*writer)
                             ? recorder_->ImageRecorder()
                             : nullptr;
    auto* dialog =
        new burn::EraseDialog(*recorder_->Transport(), std::move(imageRecorder), services_.presenter, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    eraseDialog_ = dialog;
    dialog->show();
}

void MainWindow::ShowCdTextInfo()
{
    if (cdTextDialog_) {
        return;
    }
    auto* dialog = new burn::CdTextDialog(settings_, velomar::burn::CdTextNamesOf(layout_), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    cdTextDialog_ = dialog;
    dialog->show();
}

}  // namespace velomar::ui
