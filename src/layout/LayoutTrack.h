#pragma once
// One track of the CD layout, owned by its row from the moment the row is
// inserted until the row is removed: a probed source with the texts the row
// shows and its check state.
#include <memory>
#include <string>

#include "audio/SourceInfo.h"
#include "layout/CueTrack.h"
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
    // A track of a CUE sheet; its stretch of the file is `range`.
    std::optional<CueTrack> cue;
};

// The track of a probed source, with the probe's texts.
std::unique_ptr<LayoutTrack> NewLayoutTrack(audio::ProbedSource probed);

// Makes the track of a whole file the row of a CUE sheet's track: only
// `range` of the file plays, its length is the stretch's own, to the sample,
// and its texts are the sheet's where the sheet has them.
void TakeSheetTrack(LayoutTrack& track, const audio::SourceRange& range, CueTrack cue);

// The message that hands a new track to the main window (WM_ENTRY_READY).
platform::Message EntryReadyMessage(std::unique_ptr<LayoutTrack> track);

}  // namespace velomar::layout
