/*
 * Runs the document commands against the CdLayout. Each command that replaces the layout first
 * passes AskToSaveChanges. Saves go to the layout's own path or to one the chooser returns. Open
 * checks the file's playlist kind and reads the file before the layout is reset.
 */
#include "layout/LayoutDocument.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/playlist/LayoutFileReader.h"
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
        // A layout that was never saved has no path, so Save falls back to asking for one.
        return SaveLayoutAs();
    }
    return playlist::WritePlaylist(layout_, layout_.LayoutPath(), presenter_);
}

bool LayoutDocument::SaveLayoutAs()
{
    const auto file = chooser_.ChooseSavePath();
    // A cancelled dialog returns false without writing anything.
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
        // Cancel, or any other answer, abandons the command.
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
        // An empty result has opened false and no entries.
        return {};
    }
    const auto file = chooser_.ChooseOpenPath();
    if (!file) {
        return {};
    }
    const auto kind = playlist::PlaylistKindOf(*file);
    if (kind == playlist::PlaylistKind::Unknown) {
        presenter_.Show(app::LangFormat(app::kTextUnsupportedFormat, {file->string()}), "Velomar",
                        {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return {};
    }
    auto read = playlist::ReadLayoutFile(*file);
    if (!read.entries) {
        // The reader's own error text is preferred; only when it is empty is the generic
        // cannot-open message shown.
        presenter_.Show(read.error.empty() ? app::LangFormat(app::kTextCannotOpenFile, {file->string()}) : read.error,
                        "Velomar", {app::MessageButtons::Ok, app::MessageIcon::Warning});
        return {};
    }
    // Only now is the layout reset to the opened file's path; its rows come later, from the
    // returned entries.
    layout_.NewLayout(*file);
    OpenResult result{true, std::move(*read.entries)};
    layout_.UpdateTotals();
    return result;
}

}  // namespace velomar::layout
