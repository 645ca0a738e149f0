#pragma once
// The image recorder as one device of the transport, and the provider that
// lists it after the kernel's drives.
#include <memory>
#include <vector>

#include "drive/transport/ScsiDevice.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

class EmulatedScsiDevice final : public transport::ScsiDevice {
public:
    explicit EmulatedScsiDevice(std::shared_ptr<EmulatedDrive> drive);

    std::string Path() const override;
    transport::OpenOutcome Open() override;
    void Close() override;
    // The recorder has no address on a bus.
    std::optional<transport::DeviceAddress> Address() override;
    transport::ScsiResult Execute(const transport::ScsiCommand& command) override;
    std::string HostFault() const override { return drive_->HostFault(); }

    EmulatedDrive& Drive() { return *drive_; }

private:
    std::shared_ptr<EmulatedDrive> drive_;
};

class ImageRecorderProvider final : public transport::DeviceProvider {
public:
    explicit ImageRecorderProvider(std::shared_ptr<EmulatedDrive> drive);
    std::vector<std::shared_ptr<transport::ScsiDevice>> Devices() override;

private:
    std::shared_ptr<transport::ScsiDevice> device_;
};

}  // namespace velomar::drive
