/*
 * Lists device nodes in the kernel's numeric order and wraps each as a KernelDevice. Block nodes
 * are taken as they are listed. Generic nodes are each opened and asked for their SCSI type, and
 * only type 5 is kept. Every call resets the counts of nodes found, opened and CD-ROMs, and
 * GenericScsiTransport::Init reads them.
 */
#include "drive/transport/KernelDrives.h"

#include "drive/transport/DeviceAccess.h"
#include "drive/transport/KernelDevice.h"

namespace velomar::drive::transport {

std::vector<std::shared_ptr<ScsiDevice>> CdBlockDrives::Devices()
{
    std::vector<std::shared_ptr<ScsiDevice>> drives;
    for (const std::string& path : system_.ListDeviceNodes("sr")) {
        if (drives.size() == kMaxDrives) {
            break;
        }
        drives.push_back(std::make_shared<KernelDevice>(system_, path, KernelNode::CdBlock));
    }
    return drives;
}

std::vector<std::shared_ptr<ScsiDevice>> GenericScsiDrives::Devices()
{
    std::vector<std::shared_ptr<ScsiDevice>> drives;
    const std::vector<std::string> nodes = system_.ListDeviceNodes("sg");
    nodesFound_ = nodes.size();
    nodesOpened_ = 0;
    cdRomsFound_ = 0;
    for (const std::string& path : nodes) {
        // The listing stops once kMaxDrives CD-ROMs are kept; nodes after that are neither opened
        // nor counted.
        if (drives.size() == kMaxDrives) {
            break;
        }
        if (IsCdRom(path)) {
            ++cdRomsFound_;
            drives.push_back(std::make_shared<KernelDevice>(system_, path, KernelNode::GenericScsi));
        }
    }
    return drives;
}

bool GenericScsiDrives::IsCdRom(const std::string& path)
{
    // The probing handle closes when opened goes out of scope, so the KernelDevice opens the node
    // again on first use.
    OpenedNode opened = OpenDeviceNode(system_, path);
    if (!opened.outcome.opened) {
        return false;
    }
    ++nodesOpened_;
    sg_scsi_id id{};
    return system_.GetScsiId(opened.handle.Fd(), id).Ok() && id.scsi_type == kCdRomType;
}

}  // namespace velomar::drive::transport
