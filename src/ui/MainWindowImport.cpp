// The import command: the import dialog over the main window, which keeps
// the wait cursor while it is open and adds the files it extracts.
#include <QFileDialog>
#include <QWindow>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/discovery/DriveTransport.h"
#include "ui/FileDialogs.h"
#include "ui/Localize.h"
#include "ui/MainWindow.h"
#include "ui/import/ImportDialog.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui {

import::ImportDialog* MainWindow::ImportWindow() const
{
    return importDialog_;
}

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
    import::ImportDialogServices dialogServices{
        settings_,   services_.paths,       services_.presenter, target_, std::move(makeReaders),
        deviceIdle_, std::move(chooseImage)};
    dialogServices.player.play = [this](std::vector<velomar::player::CdTrack> tracks) {
        player::PlayerWindow& player = OpenPlayer();
        player.PlayCdTracks(std::move(tracks));
        KeepPlayerAbove(importDialog_);
    };
    dialogServices.player.forget = [this] {
        if (player_) {
            player_->ForgetCdTracks();
        }
    };
    importDialog_ = new import::ImportDialog(std::move(dialogServices), this);
    importDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(importDialog_, &QDialog::finished, this, [this] {
        // Gone from here on, deleted by Qt once it has closed.
        importDialog_ = nullptr;
        KeepPlayerAbove(this);
        UpdateBusyCursor();
    });
    UpdateBusyCursor();
    importDialog_->Start();
    KeepPlayerAbove(importDialog_);
}

// A modal window blocks every window but those it is the transient parent
// of: the player, already open or opened by the import dialog's Play, is
// handed to the dialog so that its buttons and sliders stay usable, and back
// when it closes.
void MainWindow::KeepPlayerAbove(QWidget* owner)
{
    if (!player_ || owner == nullptr) {
        return;
    }
    QWindow* playerWindow = player_->windowHandle();
    QWindow* ownerWindow = owner->windowHandle();
    if (playerWindow != nullptr && ownerWindow != nullptr) {
        playerWindow->setTransientParent(ownerWindow);
    }
}

}  // namespace velomar::ui
