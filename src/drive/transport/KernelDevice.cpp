/*
 * Executes commands on one kernel node through SG_IO. Address and Execute call Open, which hands
 * back the remembered outcome while the handle stays open, so a read-only problem text is reported
 * again without reopening. Close drops the handle, and the next call opens it again.
 * HoldExclusively opens its own handles through DriveHold, apart from the one that commands use.
 */
#include "drive/transport/KernelDevice.h"

#include "drive/transport/DeviceAccess.h"
#include "drive/transport/DriveHold.h"
#include "drive/transport/SgIoExchange.h"

namespace velomar::drive::transport {

KernelDevice::KernelDevice(SystemCalls& system, std::string path, KernelNode node)
    : system_(system), path_(std::move(path)), node_(node)
{
}

OpenOutcome KernelDevice::Open()
{
    // The outcome is remembered only while the handle is open. After a failed open the handle
    // stays closed, so each later call tries again.
    if (handle_.IsOpen()) {
        return lastOpen_;
    }
    OpenedNode opened = OpenDeviceNode(system_, path_);
    handle_ = std::move(opened.handle);
    lastOpen_ = opened.outcome;
    return lastOpen_;
}

void KernelDevice::Close()
{
    handle_.Reset();
}

HoldOutcome KernelDevice::HoldExclusively()
{
    return DriveHold::Take(system_, path_);
}

std::optional<DeviceAddress> KernelDevice::Address()
{
    if (!Open().opened) {
        return std::nullopt;
    }
    return node_ == KernelNode::CdBlock ? BlockAddress() : GenericAddress();
}

std::optional<DeviceAddress> KernelDevice::BlockAddress()
{
    ScsiIdLun idLun;
    if (!system_.GetIdLun(handle_.Fd(), idLun).Ok()) {
        return std::nullopt;
    }
    // The ioctl packs four bytes into one word, target lowest and host highest. For example,
    // 0x01000203 gives host 1, channel 0, target 3 and lun 2.
    const auto word = static_cast<unsigned>(idLun.fourInOne);
    DeviceAddress address;
    address.target = static_cast<int>(word & 0xFF);
    address.lun = static_cast<int>((word >> 8) & 0xFF);
    address.channel = static_cast<int>((word >> 16) & 0xFF);
    address.host = static_cast<int>((word >> 24) & 0xFF);
    return address;
}

std::optional<DeviceAddress> KernelDevice::GenericAddress()
{
    sg_scsi_id id{};
    if (!system_.GetScsiId(handle_.Fd(), id).Ok()) {
        return std::nullopt;
    }
    return DeviceAddress{id.host_no, id.channel, id.scsi_id, id.lun};
}

ScsiResult KernelDevice::Execute(const ScsiCommand& command)
{
    SgIoExchange exchange;
    // Any failure before or during the ioctl gives the default ScsiResult: status Failed, with no
    // sense data.
    if (!Open().opened || !PrepareSgIo(command, exchange)) {
        return ScsiResult{};
    }
    if (!system_.SgIo(handle_.Fd(), exchange.header).Ok()) {
        return ScsiResult{};
    }
    return SgIoResult(exchange);
}

}  // namespace velomar::drive::transport
