#include "burn/session/CapacityRule.h"

#include "burn/job/BurnWriter.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::burn {

std::int64_t LayoutDiscBytes(std::span<const std::int64_t> trackBytes)
{
    std::int64_t sectors = 0;
    for (const std::int64_t bytes : trackBytes) {
        if (sectors > 0) {
            sectors += drive::kTrackPreGapSectors;
        }
        sectors += TrackSectors(bytes);
    }
    return sectors * kSectorBytes;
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
