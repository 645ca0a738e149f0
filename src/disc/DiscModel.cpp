/*
 * Derives LBAs and Q control bits from a DiscModel and checks ISRC and catalog strings; the cue
 * sheet builders work from these results.
 */
#include "disc/DiscModel.h"

#include <algorithm>

namespace velomar::disc {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsUpperLetterOrDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::vector<std::int32_t> TrackStartLbas(const DiscModel& model)
{
    std::vector<std::int32_t> starts;
    starts.reserve(model.tracks.size());
    // Each start is the sum of all earlier lengths and pre-gaps plus the track's own pre-gap:
    // tracks (pre-gap 0, length 1000) and (pre-gap 150, length 2000) give 0 and 1150.
    std::int32_t next = 0;
    for (std::size_t i = 0; i < model.tracks.size(); ++i) {
        next += model.tracks[i].preGapSectors;
        starts.push_back(next);
        next += model.tracks[i].lengthSectors;
    }
    return starts;
}

std::int32_t LeadOutLba(const DiscModel& model)
{
    const std::vector<std::int32_t> starts = TrackStartLbas(model);
    // Last start plus last length, 3150 in that example; 0 when there are no tracks.
    return starts.empty() ? 0 : starts.back() + model.tracks.back().lengthSectors;
}

std::uint8_t ControlBits(const DiscTrack& track)
{
    // A data track gets only the data bit; its audio flags are ignored.
    if (track.data) {
        return 0x40;
    }
    unsigned bits = 0;
    bits |= track.fourChannel ? 0x80U : 0U;
    bits |= track.copyPermitted ? 0x20U : 0U;
    bits |= track.preEmphasis ? 0x10U : 0U;
    return static_cast<std::uint8_t>(bits);
}

bool IsValidIsrc(const std::string& isrc)
{
    // Only upper-case letters pass in the first five characters.
    return isrc.size() == 12 && std::all_of(isrc.begin(), isrc.begin() + 5, IsUpperLetterOrDigit) &&
           std::all_of(isrc.begin() + 5, isrc.end(), IsDigit);
}

bool IsValidCatalogNumber(const std::string& digits)
{
    return digits.size() == 13 && std::all_of(digits.begin(), digits.end(), IsDigit);
}

}  // namespace velomar::disc
