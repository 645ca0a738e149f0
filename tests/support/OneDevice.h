#pragma once
// A back-end that lists one device: the test's own stand-in for a drive.
#include <memory>
#include <utility>
#include <vector>

#include "drive/transport/ScsiTransport.h"

namespace velomar::test {

class OneDevice final : public drive::transport::DeviceProvider {
public:
    explicit OneDevice(std::shared_ptr<drive::transport::ScsiDevice> device) : device_(std::move(device)) {}
    std::vector<std::shared_ptr<drive::transport::ScsiDevice>> Devices() override { return {device_}; }

private:
    std::shared_ptr<drive::transport::ScsiDevice> device_;
};

}  // namespace velomar::test
