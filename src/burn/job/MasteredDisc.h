#pragma once
// A burn of one whole CUE sheet, its tracks in the sheet's order, writes the
// disc the sheet describes: each track's audio where the original had it
// (its pre-gap and, before track 1, the hidden track), the silence the sheet
// adds, and the indices, ISRCs, flags and catalog number. The writer sends
// the tracks as one stream from LBA 0; this is where each track lies in it.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "burn/job/BurnJob.h"
#include "disc/DiscModel.h"

namespace velomar::burn {

// One track of the stream, in sectors.
struct StreamTrack {
    std::int32_t silenceBefore = 0;  // PREGAP
    std::int32_t audio = 0;          // the row's audio, the last sector filled with silence
    std::int32_t silenceAfter = 0;   // POSTGAP
    // Where INDEX 01 lies from the track's first sector in the stream.
    std::int32_t indexOne = 0;

    std::int32_t Sectors() const { return silenceBefore + audio + silenceAfter; }
};

struct MasteredDisc {
    std::vector<StreamTrack> stream;
    disc::DiscModel model;
};

// The disc of the tracks when they are all the tracks of one CUE sheet in
// its order; nothing for any other burn, and for a sheet whose pre-gaps do
// not fit its tracks.
std::optional<MasteredDisc> MasteredDiscOf(std::span<const BurnTrack> tracks);

}  // namespace velomar::burn
