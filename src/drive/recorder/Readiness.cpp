/*
 * Maps one TEST UNIT READY answer onto three states: only CHECK CONDITION with sense key NOT READY
 * is not ready, and of those only medium-not-present counts as NoMedium.
 */
#include "drive/recorder/Readiness.h"

#include "drive/mmc/MmcCommands.h"

namespace velomar::drive {

namespace {

constexpr std::uint8_t kSenseNotReady = 0x02;
constexpr std::uint8_t kMediumNotPresent = 0x3A;

}  // namespace

Readiness UnitReadiness(transport::CommandChannel& channel)
{
    const transport::ScsiResult result = mmc::TestUnitReady(channel);
    if (result.status != transport::ScsiStatus::CheckCondition || result.sense.Key() != kSenseNotReady) {
        return Readiness::Ready;
    }
    return result.sense.Code() == kMediumNotPresent ? Readiness::NoMedium : Readiness::Busy;
}

}  // namespace velomar::drive
