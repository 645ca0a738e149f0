#pragma once
// A CD drive the kernel offers for SG_IO: a CD block device (/dev/sr*) or
// a generic SCSI device (/dev/sg*). The node is opened on first use,
// non-blocking so that an empty tray does not stall, read and write when
// allowed and else read only.
#include <string>

#include "drive/transport/DeviceHandle.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

enum class KernelNode { CdBlock, GenericScsi };

class KernelDevice final : public ScsiDevice {
public:
    KernelDevice(SystemCalls& system, std::string path, KernelNode node);

    std::string Path() const override { return path_; }
    OpenOutcome Open() override;
    void Close() override;
    std::optional<DeviceAddress> Address() override;
    HoldOutcome HoldExclusively() override;
    ScsiResult Execute(const ScsiCommand& command) override;

private:
    std::optional<DeviceAddress> BlockAddress();
    std::optional<DeviceAddress> GenericAddress();

    SystemCalls& system_;
    std::string path_;
    KernelNode node_;
    DeviceHandle handle_;
    OpenOutcome lastOpen_;
};

}  // namespace velomar::drive::transport
