#pragma once
// One file waiting in the add queue, with what comes with it from its source.
#include <filesystem>
#include <optional>
#include <string>

#include "audio/SourceInfo.h"
#include "layout/CueTrack.h"

namespace velomar::layout::add {

struct AddRequest {
    std::filesystem::path path;
    // The performer and album of a WAV file that came from an audio CD; empty
    // for files the user adds. MP3 files take theirs from the tag.
    std::string artist;
    std::string album;
    // The new track's check state.
    bool checked = true;
    // A track of a CUE sheet: the stretch of the file it plays, and what
    // the sheet says of it.
    std::optional<audio::SourceRange> range{};
    std::optional<CueTrack> cue{};

    bool operator==(const AddRequest&) const = default;
};

}  // namespace velomar::layout::add
