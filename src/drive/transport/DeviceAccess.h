#pragma once
// Opening a device node for SCSI commands: read and write when allowed, else
// read only, and in either case the reason the system gave, in words the
// user can act on.
#include <string>

#include "drive/transport/DeviceHandle.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

struct OpenedNode {
    DeviceHandle handle;
    OpenOutcome outcome;
};

OpenedNode OpenDeviceNode(SystemCalls& system, const std::string& path);

// Why opening `path` failed with `error`, naming the owning group when the
// user is not in it.
std::string AccessProblemText(SystemCalls& system, const std::string& path, int error, bool forWriting);

}  // namespace velomar::drive::transport
