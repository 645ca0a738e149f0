/*
 * Checks the eject retry. Start repeats the given try a millisecond apart until it returns true or
 * the program stop is set. Meanwhile the shared device-idle event stays cleared, and it is set
 * again once the retry is idle.
 */
#include "burn/session/EjectRetry.h"

#include <gtest/gtest.h>

#include <atomic>

namespace velomar::burn {
namespace {

using namespace std::chrono_literals;

TEST(EjectRetry, TriesUntilTheRecorderLetsTheDiscGoAndKeepsTheDeviceBusyMeanwhile)
{
    platform::Event programStop;
    platform::Event deviceIdle(true);
    platform::Event release;
    std::atomic<int> tries = 0;
    {
        EjectRetry retry(programStop, deviceIdle, 1ms);
        retry.Start([&] {
            ++tries;
            // Succeeds only from the third try on and after the release, so at least three tries
            // are made.
            return tries >= 3 && release.IsSet();
        });
        EXPECT_TRUE(retry.Busy());
        EXPECT_FALSE(deviceIdle.IsSet());
        release.Set();
        EXPECT_TRUE(retry.WaitIdle(60s));
    }
    EXPECT_GE(tries.load(), 3);
    EXPECT_TRUE(deviceIdle.IsSet());
}

TEST(EjectRetry, TheProgramsStopEndsARecorderThatNeverEjects)
{
    platform::Event programStop;
    platform::Event deviceIdle(true);
    EjectRetry retry(programStop, deviceIdle, 1ms);
    std::atomic<int> tries = 0;
    retry.Start([&] {
        ++tries;
        return false;
    });
    // Waits for two failed tries so the retry is surely looping before the program stop is set.
    while (tries < 2) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(retry.Busy());
    programStop.Set();
    EXPECT_TRUE(retry.WaitIdle(60s));
}

}  // namespace
}  // namespace velomar::burn
