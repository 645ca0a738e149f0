#pragma once
// Runs the event loop until a condition holds: the window tests and the
// screenshot programs wait through this one loop.
#include <QTest>

#include <functional>

namespace velomar::ui::test {

// A guard against a hang, not a timing assertion.
inline constexpr int kHangGuardMs = 20000;

// False when `done` still does not hold after `guardMs`.
inline bool WaitUntil(const std::function<bool()>& done, int guardMs = kHangGuardMs)
{
    return QTest::qWaitFor(done, guardMs);
}

}  // namespace velomar::ui::test
