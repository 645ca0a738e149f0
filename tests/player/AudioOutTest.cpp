// The output thread: priming, the buffer-done notices and a stop while priming.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "PlayerRig.h"
#include "platform/AudioOut.h"
#include "platform/MessageIds.h"
#include "player/WavFileOut.h"

namespace velomar::test {
namespace {

// Hands out `available` numbered seconds, the last marked when `ends`, then
// waits for more that never come.
class ScriptedFeed final : public platform::AudioFeed {
public:
    // available is how many buffers Next fills; ends marks the last of them as the end of the
    // track.
    ScriptedFeed(int available, bool ends) : available_(available), ends_(ends) {}

    // Each call is counted and wakes WaitUntilStarved; a filled buffer holds handed_ + 1
    // throughout, so buffer n carries n and can be recognized in the WAV file and in the notices.
    Result Next(std::span<std::int16_t, platform::kBufferSamples> buffer, std::chrono::milliseconds wait) override
    {
        std::unique_lock lock(mutex_);
        ++calls_;
        asked_.notify_all();
        if (handed_ < available_) {
            std::fill(buffer.begin(), buffer.end(), static_cast<std::int16_t>(handed_ + 1));
            ++handed_;
            return {State::Filled, ends_ && handed_ == available_};
        }
        // wait_for releases the mutex while waiting, so WaitUntilStarved can take it; the feed
        // never gains buffers, so from here on every call returns NotYet.
        asked_.wait_for(lock, wait);
        return {State::NotYet, false};
    }

    // Waits until the output thread has asked for more than it was given.
    void WaitUntilStarved()
    {
        std::unique_lock lock(mutex_);
        // calls_ above available_ means at least one call found nothing left.
        asked_.wait(lock, [this] { return calls_ > available_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable asked_;
    int available_;
    bool ends_;
    int handed_ = 0;
    int calls_ = 0;
};

// All three buffers are taken, yet with the feed not ended the test expects the stop to write no
// sample and post no notice.
TEST(AudioOut, AStopWhilePrimingPlaysNothing)
{
    TempFolder folder;
    platform::QueueTarget window;
    auto opened = player::OpenWavFileOut(folder / "out.wav");
    ASSERT_TRUE(opened.device);
    platform::AudioOut out(std::move(opened.device), window);
    auto feed = std::make_shared<ScriptedFeed>(3, false);
    // 7 is the play number; the next test shows the notices carrying it in lParam.
    out.Start(7, feed);
    feed->WaitUntilStarved();
    out.Stop();
    EXPECT_EQ(out.Finish(), "");
    EXPECT_TRUE(WavSamples(folder / "out.wav").empty());
    EXPECT_EQ(window.Pending(), 0U);
}

TEST(AudioOut, EveryBufferIsAnnouncedOnceHeardAndTheLastOneSaysSo)
{
    TempFolder folder;
    platform::QueueTarget window;
    auto opened = player::OpenWavFileOut(folder / "out.wav");
    ASSERT_TRUE(opened.device);
    platform::AudioOut out(std::move(opened.device), window);
    out.Start(7, std::make_shared<ScriptedFeed>(12, true));
    std::vector<int> numbers;
    bool lastSeen = false;
    while (!lastSeen) {
        auto received = window.Next(std::chrono::minutes(1));
        ASSERT_TRUE(received.has_value());
        EXPECT_EQ(received->message.lParam, 7);
        const auto done = received->message.record.Take<platform::BufferDone>();
        ASSERT_NE(done, nullptr);
        EXPECT_FALSE(done->feedEnded);
        numbers.push_back(done->buffer);
        lastSeen = done->lastOfTrack;
    }
    EXPECT_EQ(numbers, (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // 176400 bytes is one buffer: 44100 frames of two 16-bit channels, one second of CD audio.
    EXPECT_EQ(out.PlayedBytes(), 12 * 176400);
    out.Stop();
    EXPECT_EQ(out.Finish(), "");
    const auto samples = WavSamples(folder / "out.wav");
    ASSERT_EQ(samples.size(), 12 * platform::kBufferSamples);
    for (std::size_t second = 0; second < 12; ++second) {
        // The first sample of each second must be that buffer's number, so order and completeness
        // show in the file.
        EXPECT_EQ(samples[second * platform::kBufferSamples], static_cast<std::int16_t>(second + 1));
    }
}

}  // namespace
}  // namespace velomar::test
