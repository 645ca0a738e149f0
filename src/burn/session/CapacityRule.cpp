#include "burn/session/CapacityRule.h"

#include "burn/job/BurnWriter.h"
#include "disc/DiscModel.h"
#include "disc/Msf.h"

namespace velomar::burn {

std::int64_t LayoutDiscBytes(std::span<const std::int64_t> trackBytes)
{
    // The cue sheet's lead-out, as the drivers build it: the tracks back to
    // back from LBA 0, each pre-gap the tail of the track before it. Summed
    // in 64 bits first, as hours of audio would not fit the cue sheet's own
    // counts.
    std::int64_t sectors = 0;
    for (const std::int64_t bytes : trackBytes) {
        sectors += TrackSectors(bytes);
    }
    if (sectors >= disc::kClockFrames) {
        return sectors * kSectorBytes;
    }
    disc::DiscModel model;
    for (const std::int64_t bytes : trackBytes) {
        disc::DiscTrack track;
        track.lengthSectors = static_cast<std::int32_t>(TrackSectors(bytes));
        model.tracks.push_back(track);
    }
    return std::int64_t{disc::LeadOutLba(model)} * kSectorBytes;
}

std::int64_t StandardCapacityBytes(std::int64_t discSectors)
{
    const bool eightyMinutes = discSectors > kStandardSectors74;
    return (eightyMinutes ? kStandardSectors80 : kStandardSectors74) * kSectorBytes;
}

CapacityVerdict JudgeCapacity(std::int64_t discBytes, std::int64_t discSectors)
{
    const bool capacityKnown = discSectors > 0;
    if (capacityKnown && discBytes > discSectors * kSectorBytes) {
        return CapacityVerdict::Refuse;
    }
    if (discBytes > StandardCapacityBytes(discSectors)) {
        return CapacityVerdict::AskOverBurn;
    }
    return CapacityVerdict::Go;
}

}  // namespace velomar::burn
