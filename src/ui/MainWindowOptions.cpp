// The main window's options and skins: the options dialog over the core's
// rules, the colours of the track list, and the skin pictures of the window,
// the list, the toolbar band, the folder tree and the disc usage bar.
#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include <algorithm>

#include "platform/MessageIds.h"
#include "ui/Colours.h"
#include "ui/CommandTable.h"
#include "ui/Localize.h"
#include "ui/options/OptionsDialog.h"
#include "ui/player/PlayerWindow.h"

namespace velomar::ui {
namespace {

// A selected row's text while a skin is on: pure blue.
const QColor kSkinSelectedText(0, 0, 255);

// A picture as a brush that tiles it, shifted by half its size.
QBrush TiledHalfShifted(const QPixmap& picture)
{
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(picture.width() / 2.0, picture.height() / 2.0));
    return brush;
}

void SetBackground(QWidget& widget, QPalette::ColorRole role, const QBrush& brush)
{
    QPalette colours = widget.palette();
    colours.setBrush(role, brush);
    widget.setPalette(colours);
}

}  // namespace

void MainWindow::ShowOptions(int tab)
{
    drive::discovery::OptionsApply apply(*recorder_, *this, services_.presenter, services_.paths);
    options::OptionsDialog dialog(
        options::OptionsDialogContext{settings_, apply, [this] { return DriveBusy(); }, recorderNames_},
        static_cast<options::OptionsTab>(tab), this);
    if (skin_) {
        // The dialogs paint on the skin's window picture while a skin is on.
        SetBackground(dialog, QPalette::Window, QBrush(skin_->Picture(app::SkinArea::MainWindow)));
    }
    dialog.exec();
    UpdateCommands();
}

void MainWindow::ApplyListColours()
{
    // Only the roles set here are the list's own; the rest follow the window.
    QPalette colours;
    if (skin_) {
        colours.setBrush(QPalette::Base, TiledHalfShifted(skin_->Picture(app::SkinArea::TrackList)));
        // A selected row is told by its text alone: the picture shows through.
        colours.setColor(QPalette::Highlight, Qt::transparent);
        colours.setColor(QPalette::HighlightedText, kSkinSelectedText);
    } else {
        colours.setBrush(QPalette::Base,
                         ColourFromColorRef(static_cast<std::uint32_t>(settings_.backgroundColor)));
    }
    colours.setColor(QPalette::Text, ColourFromColorRef(static_cast<std::uint32_t>(settings_.textColor)));
    trackList_->setPalette(colours);
}

void MainWindow::RepaintTrackList()
{
    ApplyListColours();
    trackList_->viewport()->update();
}

void MainWindow::RepaintPlayer()
{
    // The mini player takes the new title and time colours (1252).
    if (player_) {
        player_->Recolour();
    }
}

void MainWindow::BuildSkinMenu(QMenu& menu)
{
    skinGroup_ = new QActionGroup(this);
    skinGroup_->setExclusive(true);
    auto* none = actions_.value(kNoSkins);
    none->setCheckable(true);
    skinGroup_->addAction(none);
    menu.addAction(none);
    menu.addSeparator();
    for (const auto& entry : skins_) {
        auto* action = menu.addAction(ToQString(entry.name));
        action->setCheckable(true);
        action->setData(entry.commandId);
        skinGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = entry.commandId] { SelectSkin(id); });
    }
}

void MainWindow::ApplySavedSkin()
{
    skin_.reset();
    if (!settings_.skin.empty()) {
        auto loaded = skins::LoadSkin(settings_.skin, services_.paths, app::kSavedSkinOrder);
        if (loaded.skin) {
            skin_ = std::move(loaded.skin);
        } else {
            logWindow_->Target().Post(platform::Message{platform::WM_LOG_TEXT, 0, 1, loaded.refusal, {}});
        }
    }
    ShowSkin();
}

void MainWindow::SelectSkin(int commandId)
{
    if (commandId == -1) {
        skin_.reset();
        settings_.skin.clear();
        ShowSkin();
        return;
    }
    const auto entry = std::find_if(skins_.begin(), skins_.end(), [commandId](const app::SkinEntry& skin) {
        return skin.commandId == commandId;
    });
    if (entry == skins_.end()) {
        return;
    }
    auto loaded = skins::LoadSkin(entry->file, services_.paths, app::kChosenSkinOrder);
    if (!loaded.skin) {
        services_.presenter.Show(loaded.refusal, "", {app::MessageButtons::Ok, app::MessageIcon::Warning});
        ShowSkin();
        return;
    }
    skin_ = std::move(loaded.skin);
    settings_.skin = entry->file;
    ShowSkin();
}

// Shows the skin on show, or the plain look with the default toolbar band.
void MainWindow::ShowSkin()
{
    QPalette windowColours = QApplication::palette(this);
    QPalette treeColours = QApplication::palette(&FolderTree());
    if (skin_) {
        windowColours.setBrush(QPalette::Window, QBrush(skin_->Picture(app::SkinArea::MainWindow)));
        treeColours.setBrush(QPalette::Base, QBrush(skin_->Picture(app::SkinArea::FolderTree)));
        toolbarBand_->SetPicture(skin_->Picture(app::SkinArea::Toolbar));
        usageBar_->SetBackground(skin_->Picture(app::SkinArea::MainWindow));
    } else {
        toolbarBand_->SetPicture(skins::DefaultToolbarBand(services_.paths));
        usageBar_->SetBackground({});
    }
    setPalette(windowColours);
    FolderTree().setPalette(treeColours);
    ApplyListColours();

    int shown = kNoSkins;
    for (const auto& entry : skins_) {
        if (skin_ && entry.file == skin_->file) {
            shown = entry.commandId;
        }
    }
    for (auto* action : skinGroup_->actions()) {
        action->setChecked(action->data().toInt() == shown);
    }
    update();
}

}  // namespace velomar::ui
