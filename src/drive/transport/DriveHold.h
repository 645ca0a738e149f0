#pragma once
// Holding a kernel drive for one burn, erase or rip: the CD block device is
// opened with O_EXCL, which a mount and every burner that asks for it
// respect, and both it and its generic SCSI twin (/dev/sg*) carry an
// advisory lock (flock), which the burners that use the generic node take.
// A drive another program holds is refused at once with a text that names
// it: waiting or retrying could put a burn's commands between another
// program's and spoil the disc.
#include <string>
#include <vector>

#include "drive/transport/DeviceHandle.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

class DriveHold final : public ExclusiveHold {
public:
    // `path` is the node the program talks to, block or generic; its twin is
    // found and held as well.
    static HoldOutcome Take(SystemCalls& system, const std::string& path);

private:
    std::vector<DeviceHandle> handles_;
};

}  // namespace velomar::drive::transport
