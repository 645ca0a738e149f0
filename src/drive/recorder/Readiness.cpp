#include "drive/recorder/Readiness.h"

#include "drive/MmcCommands.h"

namespace velomar::drive {

namespace {

constexpr std::uint8_t kSenseNotReady = 0x02;
constexpr std::uint8_t kMediumNotPresent = 0x3A;

}  // namespace

Readiness UnitReadiness(CommandChannel& channel)
{
    const ScsiResult result = TestUnitReady(channel);
    if (result.status != ScsiStatus::CheckCondition || result.sense.Key() != kSenseNotReady) {
        return Readiness::Ready;
    }
    return result.sense.Code() == kMediumNotPresent ? Readiness::NoMedium : Readiness::Busy;
}

}  // namespace velomar::drive
