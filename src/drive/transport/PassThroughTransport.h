#pragma once
// SG_IO on the CD block devices /dev/sr*, at most 8, in the kernel's order.
#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

class PassThroughTransport final : public ScsiTransport {
public:
    explicit PassThroughTransport(TransportOptions options, SystemCalls& system = LinuxSystemCalls());

    bool ClosesDeviceAfterStop() const override { return true; }
};

}  // namespace velomar::drive::transport
