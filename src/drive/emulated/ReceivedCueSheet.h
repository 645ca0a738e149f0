#pragma once
// A session-at-once cue sheet as SEND CUE SHEET delivers it, checked the way
// a recorder checks it before it accepts the burn.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velomar::drive::emulated {

struct CueSheetIndex {
    std::uint8_t number = 0;
    std::int32_t lba = 0;
};

struct CueSheetTrack {
    std::uint8_t number = 0;
    std::uint8_t control = 0;  // CTL bits 4-7 of the entries, shifted down
    std::vector<CueSheetIndex> indexes;
    std::string isrc;
};

struct ReceivedCueSheet {
    bool leadInCarriesCdText = false;  // lead-in data form 41h
    std::vector<CueSheetTrack> tracks;
    std::int32_t leadOutLba = 0;
    std::string catalog;

    std::int32_t FirstIndexLba() const { return tracks.front().indexes.front().lba; }
};

struct CueSheetCheck {
    std::optional<ReceivedCueSheet> sheet;
    std::string problem;
};

CueSheetCheck CheckCueSheet(std::span<const std::uint8_t> entries);

}  // namespace velomar::drive::emulated
