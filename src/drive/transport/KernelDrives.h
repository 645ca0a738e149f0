#pragma once
// The kernel's CD drives as device providers: the CD block devices for the
// pass-through transport, the generic SCSI devices of type 5 for the
// transport that stands where the ASPI manager stood.
#include <cstddef>

#include "drive/transport/ScsiTransport.h"
#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

class CdBlockDrives final : public DeviceProvider {
public:
    static constexpr std::size_t kMaxDrives = 8;

    explicit CdBlockDrives(SystemCalls& system) : system_(system) {}
    std::vector<std::shared_ptr<ScsiDevice>> Devices() override;

private:
    SystemCalls& system_;
};

class GenericScsiDrives final : public DeviceProvider {
public:
    static constexpr std::size_t kMaxDrives = 16;
    static constexpr int kCdRomType = 5;

    explicit GenericScsiDrives(SystemCalls& system) : system_(system) {}
    std::vector<std::shared_ptr<ScsiDevice>> Devices() override;

    // After Devices: the count of generic SCSI nodes, of those that opened,
    // and of those that are CD-ROM devices.
    std::size_t NodesFound() const { return nodesFound_; }
    std::size_t NodesOpened() const { return nodesOpened_; }
    std::size_t CdRomsFound() const { return cdRomsFound_; }

private:
    bool IsCdRom(const std::string& path);

    SystemCalls& system_;
    std::size_t nodesFound_ = 0;
    std::size_t nodesOpened_ = 0;
    std::size_t cdRomsFound_ = 0;
};

}  // namespace velomar::drive::transport
