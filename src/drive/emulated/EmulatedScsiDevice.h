#pragma once
// The image recorder as one device of the transport, and the provider that
// lists it after the kernel's drives.
#include <memory>
#include <vector>

#include "drive/ScsiDevice.h"
#include "drive/ScsiTransport.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

class EmulatedScsiDevice final : public ScsiDevice {
public:
    explicit EmulatedScsiDevice(std::shared_ptr<EmulatedDrive> drive);

    std::string Path() const override;
    OpenOutcome Open() override;
    void Close() override;
    // The recorder has no address on a bus.
    std::optional<DeviceAddress> Address() override;
    ScsiResult Execute(const ScsiCommand& command) override;

    EmulatedDrive& Drive() { return *drive_; }

private:
    std::shared_ptr<EmulatedDrive> drive_;
};

class ImageRecorderProvider final : public DeviceProvider {
public:
    explicit ImageRecorderProvider(std::shared_ptr<EmulatedDrive> drive);
    std::vector<std::shared_ptr<ScsiDevice>> Devices() override;

private:
    std::shared_ptr<ScsiDevice> device_;
};

}  // namespace velomar::drive
