#include "burn/session/CapacityRule.h"

namespace velomar::burn {

std::int64_t StandardCapacityBytes(std::int64_t discSectors)
{
    const bool eightyMinutes = discSectors > kStandardSectors74;
    return (eightyMinutes ? kStandardSectors80 : kStandardSectors74) * kSectorBytes;
}

CapacityVerdict JudgeCapacity(std::int64_t totalBytes, std::int64_t discSectors)
{
    const bool capacityKnown = discSectors > 0;
    if (capacityKnown && totalBytes > discSectors * kSectorBytes) {
        return CapacityVerdict::Refuse;
    }
    if (totalBytes > StandardCapacityBytes(discSectors)) {
        return CapacityVerdict::AskOverBurn;
    }
    return CapacityVerdict::Go;
}

}  // namespace velomar::burn
