/*
 * Wraps the shared EmulatedDrive as a transport device: opening reports a fixed outcome, closing
 * does nothing, there is no bus address, and every command goes straight to the drive; the
 * provider lists one device built once around that drive.
 */
#include "drive/emulated/EmulatedScsiDevice.h"

namespace velomar::drive {

EmulatedScsiDevice::EmulatedScsiDevice(std::shared_ptr<EmulatedDrive> drive) : drive_(std::move(drive)) {}

std::string EmulatedScsiDevice::Path() const
{
    // A fixed name under which the recorder is listed.
    return "Velomar image recorder";
}

transport::OpenOutcome EmulatedScsiDevice::Open()
{
    return transport::OpenOutcome{true, false, {}};
}

void EmulatedScsiDevice::Close() {}

std::optional<transport::DeviceAddress> EmulatedScsiDevice::Address()
{
    return std::nullopt;
}

transport::ScsiResult EmulatedScsiDevice::Execute(const transport::ScsiCommand& command)
{
    return drive_->Execute(command);
}

ImageRecorderProvider::ImageRecorderProvider(std::shared_ptr<EmulatedDrive> drive)
    : device_(std::make_shared<EmulatedScsiDevice>(std::move(drive)))
{
}

std::vector<std::shared_ptr<transport::ScsiDevice>> ImageRecorderProvider::Devices()
{
    return {device_};
}

}  // namespace velomar::drive
