#pragma once
// The eject after a failed or cancelled burn: the disc is ejected on a thread
// of its own, tried again every second until the recorder lets it go or the
// program stops. While it runs the device counts as busy: the device-idle
// event is reset, so leaving the program asks first and the options refuse a
// recorder change.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Event.h"

namespace velomar::burn {

class EjectRetry {
public:
    using EjectStep = std::function<bool()>;

    // `programStop` ends the retrying; `deviceIdle` is the program's
    // device-idle event (manual reset, normally set). Both outlive this.
    EjectRetry(platform::Event& programStop, platform::Event& deviceIdle,
               std::chrono::milliseconds interval = std::chrono::seconds(1));
    // Waits for a retry in progress, which only an eject or the program's
    // stop ends.
    ~EjectRetry();
    EjectRetry(const EjectRetry&) = delete;
    EjectRetry& operator=(const EjectRetry&) = delete;

    // Starts ejecting with `eject` unless an eject already runs.
    void Start(EjectStep eject);
    bool Busy() const { return !deviceIdle_.IsSet(); }
    // Waits until the device is idle again; true when it is.
    bool WaitIdle(std::chrono::milliseconds timeout) const { return deviceIdle_.WaitFor(timeout); }

private:
    void Retry(const EjectStep& eject);

    platform::Event& programStop_;
    platform::Event& deviceIdle_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;  // starting
    std::jthread thread_;
};

}  // namespace velomar::burn
