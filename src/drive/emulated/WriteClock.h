#pragma once
// The clock a throttled write waits on. A wait ends early when the interrupt
// event is set, so no one is ever stuck behind a slow emulated burn; tests
// put a clock of their own behind it.
#include <chrono>

#include "platform/Event.h"

namespace velomar::drive::emulated {

class WriteClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~WriteClock() = default;
    virtual TimePoint Now() const = 0;
    virtual void WaitUntil(TimePoint deadline, const platform::Event& interrupt) = 0;
};

class SteadyWriteClock final : public WriteClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void WaitUntil(TimePoint deadline, const platform::Event& interrupt) override;
};

}  // namespace velomar::drive::emulated
