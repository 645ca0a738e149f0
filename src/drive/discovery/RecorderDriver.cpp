/*
 * Builds the recorder driver for a driver choice over a given transport, passing on the choice's
 * CD-Text flag.
 */
#include "drive/discovery/RecorderDriver.h"

#include "drive/recorder/MmcDriver.h"
#include "drive/recorder/RawDriver.h"

namespace velomar::drive::discovery {

std::shared_ptr<BaseDriver> MakeRecorderDriver(const ChosenDriver& chosen, transport::ScsiTransport& transport)
{
    // Only the Raw kind gives RawDriver; any other kind falls through to MmcDriver.
    if (chosen.kind == DriverKind::Raw) {
        return std::make_shared<RawDriver>(transport, chosen.cdText);
    }
    return std::make_shared<MmcDriver>(transport, chosen.cdText);
}

}  // namespace velomar::drive::discovery
