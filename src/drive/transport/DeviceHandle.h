/*
 * Owns one file descriptor and is move-only. A default or moved-from handle holds -1, reports
 * IsOpen false and closes nothing.
 */
#pragma once
// An open device node, closed through the SystemCalls that opened it.
#include <utility>

#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

class DeviceHandle {
public:
    DeviceHandle() = default;
    DeviceHandle(SystemCalls& system, int fd) : system_(&system), fd_(fd) {}
    DeviceHandle(DeviceHandle&& other) noexcept : system_(other.system_), fd_(std::exchange(other.fd_, -1)) {}
    // The handle's own descriptor is closed before it takes the other's, so assigning over an open
    // handle does not leave it open. Self-assignment is skipped because Reset would close the very
    // descriptor being kept.
    DeviceHandle& operator=(DeviceHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            system_ = other.system_;
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;
    ~DeviceHandle() { Reset(); }

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    void Reset()
    {
        if (fd_ >= 0) {
            system_->Close(fd_);
            fd_ = -1;
        }
    }

private:
    SystemCalls* system_ = nullptr;
    int fd_ = -1;
};

}  // namespace velomar::drive::transport
