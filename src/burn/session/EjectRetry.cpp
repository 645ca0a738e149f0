/*
 * Repeats a caller's eject step on a thread of its own, once per interval, until it succeeds or
 * the program-stop event is set. The device-idle event stays reset for as long as that thread
 * runs.
 */
#include "burn/session/EjectRetry.h"

namespace velomar::burn {

EjectRetry::EjectRetry(platform::Event& programStop, platform::Event& deviceIdle,
                       std::chrono::milliseconds interval)
    : programStop_(programStop), deviceIdle_(deviceIdle), interval_(interval)
{
}

EjectRetry::~EjectRetry() = default;

void EjectRetry::Start(EjectStep eject)
{
    std::lock_guard lock(mutex_);
    if (Busy()) {
        return;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // The event is reset under the lock before the thread exists, so a second Start sees Busy at
    // once.
    deviceIdle_.Reset();
    thread_ = std::jthread([this, eject = std::move(eject)] { Retry(eject); });
}

void EjectRetry::Retry(const EjectStep& eject)
{
    while (!eject() && !programStop_.WaitFor(interval_)) {
    }
    deviceIdle_.Set();
}

}  // namespace velomar::burn
