/*
 * Waits on the interrupt event for the time left until the deadline, rounded up to whole
 * milliseconds.
 */
#include "drive/emulated/WriteClock.h"

namespace velomar::drive::emulated {

void SteadyWriteClock::WaitUntil(TimePoint deadline, const platform::Event& interrupt)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Now());
    if (left.count() > 0) {
        interrupt.WaitFor(left);
    }
}

}  // namespace velomar::drive::emulated
