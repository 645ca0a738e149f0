#pragma once
// A track of a CUE sheet as a layout row carries it: what the sheet says of
// its disc, and of the track beyond the stretch of the file it plays (that
// stretch is the row's `audio::SourceRange`). A burn of the whole sheet puts
// all of it on the disc: the same track starts, indices, ISRCs, catalog
// number, flags and CD-Text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/SourceInfo.h"

namespace velomar::layout {

struct CueDisc {
    // The sheet the rows were read from; rows of one sheet name the same.
    std::filesystem::path sheet;
    int trackCount = 0;
    std::string catalog;  // 13 digits, or empty
    std::string title;
    std::string performer;
    std::string songwriter;
    std::string genre;  // REM GENRE
    std::string date;   // REM DATE

    bool operator==(const CueDisc&) const = default;
};

struct CueTrack {
    CueDisc disc;
    int number = 0;  // in the sheet, 1 to 99
    std::string title;
    std::string performer;
    std::string songwriter;
    std::string isrc;  // 12 characters, or empty
    bool copyPermitted = false;  // FLAGS DCP
    bool preEmphasis = false;    // FLAGS PRE
    bool fourChannel = false;    // FLAGS 4CH
    // Sectors of the row's audio before INDEX 01: its INDEX 00 in the file,
    // for track 1 the hidden track before it.
    std::int32_t preGapInRange = 0;
    // Sectors of INDEX 00 that end the row before: a sheet that appends each
    // gap to the previous track's file.
    std::int32_t preGapBeforeRange = 0;
    // Silence the sheet adds that no file holds: PREGAP before INDEX 01,
    // POSTGAP after the audio.
    std::int32_t silenceBefore = 0;
    std::int32_t silenceAfter = 0;
    // INDEX 02, 03, ... as sectors from INDEX 01.
    std::vector<std::int32_t> indexOffsets;

    bool operator==(const CueTrack&) const = default;
};

}  // namespace velomar::layout
