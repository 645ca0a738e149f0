#pragma once
// A clock the test moves by hand: the image recorder's buffer drains only
// when the test says time has passed.
#include <algorithm>

#include "drive/emulated/WriteClock.h"
#include "platform/Event.h"

namespace velomar::drive::test {

class HandClock final : public emulated::WriteClock {
public:
    explicit HandClock(TimePoint& now) : now_(now) {}
    TimePoint Now() const override { return now_; }
    void WaitUntil(TimePoint deadline, const platform::Event&) override { now_ = std::max(now_, deadline); }

private:
    TimePoint& now_;
};

}  // namespace velomar::drive::test
