#include "layout/LayoutDocument.h"

#include "app/TextIds.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/playlist/PlaylistReader.h"
#include "layout/playlist/PlaylistWriter.h"

namespace velomar::layout {
LayoutDocument::LayoutDocument(CdLayout& layout, PlaylistFileChooser& chooser,
                               app::MessageBoxPresenter& presenter)
    : layout_(layout), chooser_(chooser), presenter_(presenter)
{
}

bool LayoutDocument::SaveLayout()
{
    if (layout_.LayoutPath().empty()) {
        return SaveLayoutAs();
    }
    return playlist::WritePlaylist(layout_, layout_.LayoutPath(), presenter_);
}

bool LayoutDocument::SaveLayoutAs()
{
    const auto file = chooser_.ChooseSavePath();
    return file && playlist::WritePlaylist(layout_, *file, presenter_);
}

bool LayoutDocument::AskToSaveChanges()
{
    if (!layout_.Modified()) {
        return true;
    }
    switch (app::LangMessageBox(presenter_, app::kTextSaveChanges,
                                {app::MessageButtons::YesNoCancel, app::MessageIcon::Question})) {
        case app::MessageAnswer::No:
            return true;
        case app::MessageAnswer::Yes:
            return SaveLayout();
        default:
            return false;
    }
}

bool LayoutDocument::NewLayout()
{
    if (!AskToSaveChanges()) {
        return false;
    }
    layout_.NewLayout();
    return true;
}

OpenResult LayoutDocument::OpenLayout()
{
    if (!AskToSaveChanges()) {
        return {};
    }
    const auto file = chooser_.ChooseOpenPath();
    if (!file) {
        return {};
    }
    layout_.NewLayout(*file);
    OpenResult result{true, {}};
    switch (playlist::PlaylistKindOf(*file)) {
        case playlist::PlaylistKind::M3u:
            result.entries = playlist::ReadM3u(*file, presenter_);
            break;
        case playlist::PlaylistKind::Pls:
            result.entries = playlist::ReadPls(*file, presenter_);
            break;
        case playlist::PlaylistKind::Unknown:
            break;
    }
    layout_.UpdateTotals();
    return result;
}

}  // namespace velomar::layout
