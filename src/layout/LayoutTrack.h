#pragma once
// One track of the CD layout, owned by its row from the moment the row is
// inserted until the row is removed: a probed source with the texts the row
// shows and its check state.
#include <memory>
#include <string>

#include "audio/SourceInfo.h"
#include "platform/Messages.h"

namespace velomar::layout {

using TrackKind = audio::SourceKind;

struct LayoutTrack : audio::SourceInfo {
    // Texts are cut to 259 bytes at a character boundary; the path never is.
    std::string title;
    std::string artist;
    std::string album;
    bool checked = false;
    // Brought in by a folder search or listing: such rows, while unchecked,
    // go again with the next search or Clear Search Result.
    bool foundBySearch = false;
};

// The track of a probed source, with the probe's texts.
std::unique_ptr<LayoutTrack> NewLayoutTrack(audio::ProbedSource probed);

// The message that hands a new track to the main window (WM_ENTRY_READY).
platform::Message EntryReadyMessage(std::unique_ptr<LayoutTrack> track);

}  // namespace velomar::layout
