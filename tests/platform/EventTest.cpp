/*
 * Checks Event, a flag that threads wait on. Once set, it stays set and lets every waiter through
 * until Reset, and WaitFor reports whether it was set within the timeout. Subscribe registers a
 * callback that Set runs, so a wait on another condition variable can wake at once. The callback
 * stops once the subscription object, or the object it was moved into, is destroyed.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <thread>

namespace velomar::platform {
namespace {

using namespace std::chrono_literals;

TEST(Event, StaysSetUntilResetAndReleasesEveryWaiter)
{
    Event event;
    EXPECT_FALSE(event.WaitFor(1ms));

    std::jthread first([&] { event.Wait(); });
    std::jthread second([&] { event.Wait(); });
    event.Set();
    first.join();
    second.join();

    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(1ms));
}

TEST(Event, InitiallySetEventDoesNotBlock)
{
    Event event(true);
    EXPECT_TRUE(event.WaitFor(0ms));
}

}  // namespace
}  // namespace velomar::platform

namespace velomar::platform {
namespace {

using namespace std::chrono_literals;

TEST(EventSubscription, WakesAWaitOnAnotherConditionAtOnce)
{
    Event stop;
    std::mutex mutex;
    std::condition_variable changed;
    bool otherCondition = false;
    auto subscription = stop.Subscribe([&] {
        { std::lock_guard lock(mutex); }
        changed.notify_all();
    });

    std::jthread waiter([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return otherCondition || stop.IsSet(); });
    });
    stop.Set();
    waiter.join();  // hangs here if the subscription did not wake the wait
    EXPECT_FALSE(otherCondition);
}

TEST(EventSubscription, EndsWithTheSubscriptionObject)
{
    Event stop;
    int calls = 0;
    {
        auto subscription = stop.Subscribe([&] { ++calls; });
        stop.Set();
        auto moved = std::move(subscription);
        stop.Set();
    }
    stop.Set();
    // Two Set calls reach the callback: one before the move and one through the moved object; the
    // third comes after that object ended.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace velomar::platform
