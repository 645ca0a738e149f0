#pragma once
// The layout as a document: New, Open, Save, Save As and the question before
// a modified layout is replaced or the program ends. The file dialogs and
// message boxes belong to the window, which implements the two interfaces.
#include "app/MessageBox.h"
#include "layout/CdLayout.h"
#include "layout/playlist/PlaylistEntry.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace velomar::layout {

class PlaylistFileChooser {
public:
    virtual ~PlaylistFileChooser() = default;
    // Nothing when the user cancels.
    virtual std::optional<std::filesystem::path> ChooseSavePath() = 0;
    virtual std::optional<std::filesystem::path> ChooseOpenPath() = 0;
};

// What Open did: whether the layout was replaced, and the files the opened
// playlist names, which go to the add queue in this order.
struct OpenResult {
    bool opened = false;
    std::vector<playlist::PlaylistEntry> entries;
};

class LayoutDocument {
public:
    LayoutDocument(CdLayout& layout, PlaylistFileChooser& chooser, app::MessageBoxPresenter& presenter);

    // Each returns whether the layout was really written.
    bool SaveLayout();
    bool SaveLayoutAs();

    // When the layout is modified asks whether to save it: true when the
    // command may go on (No, or Yes and the save succeeded).
    bool AskToSaveChanges();

    // Each returns false when the command was abandoned, the layout unchanged.
    bool NewLayout();
    OpenResult OpenLayout();

private:
    CdLayout& layout_;
    PlaylistFileChooser& chooser_;
    app::MessageBoxPresenter& presenter_;
};

}  // namespace velomar::layout
