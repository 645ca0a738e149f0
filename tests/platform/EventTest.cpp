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
