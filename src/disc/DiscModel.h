#pragma once
// The disc as a disc-at-once burn describes it to the recorder: its tracks
// with their lengths, pre-gaps, flags, ISRCs and further indices, and the
// disc's catalog number.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/CdGeometry.h"

namespace velomar::disc {


struct DiscTrack {
    bool data = false;
    std::int32_t lengthSectors = 0;
    // Sectors of INDEX 0 before the track's start. Track 1 always has the two
    // seconds before LBA 0; its value is the audio from LBA 0 on that still
    // belongs to its pre-gap, the hidden track of a pressed disc.
    std::int32_t preGapSectors = 0;
    bool copyPermitted = false;
    bool preEmphasis = false;
    bool fourChannel = false;
    // Country and owner code (5 characters), year (2 digits), serial (5 digits).
    std::optional<std::string> isrc;
    // INDEX 2, 3, ... as sector offsets from the track's start.
    std::vector<std::int32_t> indexOffsets;
};

struct DiscModel {
    std::vector<DiscTrack> tracks;
    std::optional<std::string> catalogNumber;  // 13 digits
};

// The LBA of each track's INDEX 1: the lengths of the tracks before it and
// the pre-gaps up to its own.
std::vector<std::int32_t> TrackStartLbas(const DiscModel& model);
// The LBA where the lead-out begins.
std::int32_t LeadOutLba(const DiscModel& model);

// The control nibble of the track's Q subchannel, in the high four bits.
std::uint8_t ControlBits(const DiscTrack& track);

bool IsValidIsrc(const std::string& isrc);
bool IsValidCatalogNumber(const std::string& digits);

}  // namespace velomar::disc
