#include "layout/LayoutDocument.h"

#include "app/Texts.h"
#include "layout/PlaylistKind.h"
#include "layout/PlaylistReader.h"
#include "layout/PlaylistWriter.h"

namespace velomar::layout {
namespace {

constexpr int kMessageSaveChanges = 133;
constexpr int kMessageCannotOpen = 119;
constexpr int kMessageNotSupported = 125;

}  // namespace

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
    return WritePlaylist(layout_, layout_.LayoutPath(), presenter_);
}

bool LayoutDocument::SaveLayoutAs()
{
    const auto file = chooser_.ChooseSavePath();
    return file && WritePlaylist(layout_, *file, presenter_);
}

bool LayoutDocument::AskToSaveChanges()
{
    if (!layout_.Modified()) {
        return true;
    }
    switch (app::LangMessageBox(presenter_, kMessageSaveChanges,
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

// The file is read before the layout is emptied: a file that is no playlist,
// or one that cannot be read, leaves the layout as it was.
OpenResult LayoutDocument::OpenLayout()
{
    if (!AskToSaveChanges()) {
        return {};
    }
    const auto file = chooser_.ChooseOpenPath();
    if (!file) {
        return {};
    }
    const auto kind = PlaylistKindOf(*file);
    if (kind == PlaylistKind::Unknown) {
        presenter_.Show(app::LangFormat(kMessageNotSupported, {file->string()}), "Velomar",
                        {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return {};
    }
    auto entries = kind == PlaylistKind::M3u ? ReadM3uFile(*file) : ReadPlsFile(*file);
    if (!entries) {
        presenter_.Show(app::LangFormat(kMessageCannotOpen, {file->string()}), "Velomar",
                        {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return {};
    }
    layout_.NewLayout(*file);
    OpenResult result{true, std::move(*entries)};
    layout_.UpdateTotals();
    return result;
}

}  // namespace velomar::layout
