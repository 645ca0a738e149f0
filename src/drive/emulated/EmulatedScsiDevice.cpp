#include "drive/emulated/EmulatedScsiDevice.h"

namespace velomar::drive {

EmulatedScsiDevice::EmulatedScsiDevice(std::shared_ptr<EmulatedDrive> drive) : drive_(std::move(drive)) {}

std::string EmulatedScsiDevice::Path() const
{
    return "Velomar image recorder";
}

OpenOutcome EmulatedScsiDevice::Open()
{
    return OpenOutcome{true, false, {}};
}

void EmulatedScsiDevice::Close() {}

std::optional<DeviceAddress> EmulatedScsiDevice::Address()
{
    return std::nullopt;
}

ScsiResult EmulatedScsiDevice::Execute(const ScsiCommand& command)
{
    return drive_->Execute(command);
}

ImageRecorderProvider::ImageRecorderProvider(std::shared_ptr<EmulatedDrive> drive)
    : device_(std::make_shared<EmulatedScsiDevice>(std::move(drive)))
{
}

std::vector<std::shared_ptr<ScsiDevice>> ImageRecorderProvider::Devices()
{
    return {device_};
}

}  // namespace velomar::drive
