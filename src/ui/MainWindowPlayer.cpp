// The main window's side of the mini player and the master volume.
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "app/MessageBox.h"
#include "app/TextIds.h"
#include "platform/AlsaMixer.h"
#include "ui/MainWindow.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui {

// The mixer and the window are each created on the first call only, so later calls return the same
// player. A player reopened after one has closed is handed the volume_ opened the first time.
player::PlayerWindow& MainWindow::OpenPlayer()
{
    if (!volume_) {
        volume_ = platform::OpenAlsaMasterVolume();
    }
    if (!player_) {
        player_ = std::make_unique<player::PlayerWindow>(layout_, settings_, services_.presenter, volume_.get(),
                                                 [this] {
                                                     // Not from inside the window's own close event.
                                                     QTimer::singleShot(0, this, [this] { player_.reset(); });
                                                 },
                                                 this);
    }
    return *player_;
}

void MainWindow::PlayCommand()
{
    OpenPlayer().OpenAndPlaySelected();
}

// The row comes from the view, so it is checked first: a row of -1, or one at or past RowCount,
// returns before any player window is opened.
void MainWindow::PlayRowAt(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= layout_.RowCount()) {
        return;
    }
    // The player is given the row's key, not its position.
    OpenPlayer().PlayRow(layout_.RowKey(static_cast<std::size_t>(row)));
}

// Without an open player there is nothing to tell, and no player is created.
void MainWindow::PlayerRowsChanged()
{
    if (player_) {
        player_->RowsChanged();
    }
}

// The desktop's mixer program: pavucontrol, else alsamixer in a terminal.
void MainWindow::StartVolumeControl()
{
    // startDetached returns false when the program can't be started, and the next choice is tried.
    if (QProcess::startDetached(QStringLiteral("pavucontrol"), {})) {
        return;
    }
    // The terminals are tried only when alsamixer is found; each is tried in turn with -e until
    // one starts.
    if (!QStandardPaths::findExecutable(QStringLiteral("alsamixer")).isEmpty()) {
        for (const char* terminal : {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"}) {
            if (QProcess::startDetached(QString::fromLatin1(terminal), {QStringLiteral("-e"), QStringLiteral("alsamixer")})) {
                return;
            }
        }
    }
    // Reached when pavucontrol didn't start and either alsamixer is missing or no terminal
    // started.
    app::LangMessageBox(services_.presenter, app::kTextCannotOpenVolumeControl,
                        {app::MessageButtons::Ok, app::MessageIcon::Stop});
}

}  // namespace velomar::ui
