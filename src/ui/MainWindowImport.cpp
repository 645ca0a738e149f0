// The import command: the import dialog over the main window, which keeps
// the wait cursor while it is open and adds the files it extracts.
#include <QFileDialog>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"
#include "ui/MainWindow.h"
#include "ui/import/ImportDialog.h"

namespace velomar::ui {

void MainWindow::OpenImportDialog()
{
    if (importDialog_) {
        importDialog_->raise();
        return;
    }
    // The drive may be the recorder, still ejecting after a burn.
    if (DriveBusy()) {
        app::LangMessageBox(services_.presenter, app::kTextDeviceBusy,
                            {app::MessageButtons::Ok, app::MessageIcon::Information});
        return;
    }
    auto chooseImage = [this](QWidget* parent) -> std::optional<std::filesystem::path> {
        const auto filters = QtFilters(app::LangString(app::kTextCueImages) + "|*.cue||");
        const auto chosen =
            QFileDialog::getOpenFileName(parent, ToQString(app::LangString(app::kTextChooseImage)),
                                         ToDisplayName(settings_.sourcePath), filters.join(";;"));
        if (chosen.isEmpty()) {
            return std::nullopt;
        }
        return ToPath(chosen);
    };
    // The dialog's enumeration reports through the dialog, which shows it on
    // this thread whichever thread asks.
    auto makeReaders = [this](const app::Settings& settings,
                              std::shared_ptr<drive::EmulatedDrive> imageRecorder,
                              app::MessageBoxPresenter& presenter) {
        return systemDrives_
                   ? drive::discovery::MakeDriveTransport(settings, std::move(imageRecorder), &presenter)
                   : services_.makeTransport(settings, std::move(imageRecorder));
    };
    importDialog_ = new import::ImportDialog(
        import::ImportDialogServices{settings_, services_.paths, services_.presenter, target_,
                                     std::move(makeReaders), deviceIdle_, std::move(chooseImage)},
        this);
    connect(importDialog_, &QDialog::finished, this, [this] {
        importDialog_->deleteLater();
        importDialog_ = nullptr;
        UpdateBusyCursor();
    });
    UpdateBusyCursor();
    importDialog_->Start();
}

}  // namespace velomar::ui
