// The burn producer as a burn job runs it: the block types of a whole job,
// failures that reach the dialog, and a stop while the queue is full.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "ProducerFixtures.h"
#include "audio/pcm/PcmQueue.h"
#include "audio/producer/ProducerThread.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

using audio::pcm::PcmBlockType;

// stop is declared before queue, so it is built first and the queue can be constructed against it.
struct ProducerRun {
    platform::Event stop;
    audio::pcm::PcmQueue queue{stop};
    platform::QueueTarget dialog;
    platform::QueueTarget log;

    audio::ProducerJob Job(std::vector<audio::ProducerTrack> tracks)
    {
        // The job refers to this run's queue, stop event and dialog target, and takes log by
        // pointer, so a test can set it to null.
        return audio::ProducerJob{std::move(tracks), queue, stop, dialog, &log, audio::mpeg::kDefaultWatchDog};
    }

    // This empties the queue, so call it only after RunProducer has returned.
    std::vector<PcmBlockType> QueuedTypes()
    {
        std::vector<PcmBlockType> types;
        while (queue.Count() > 0) {
            types.push_back(queue.Take()->type);
        }
        return types;
    }
};

// The expected list gives no blocks to notes.txt, yet the job still finishes with no dialog
// message. The upper-case .WAV extension is accepted as well.
TEST(ProducerThread, EveryTrackEndsWithOneLastBlockAndTheJobWithItsEnd)
{
    TempFolder folder;
    WriteFile(folder / "first.WAV", WavBytes(44100, 2, NumberedSamples(66150, 2)));
    WriteFile(folder / "notes.txt", "not audio");
    WriteFile(folder / "second.wav", WavBytes(22050, 1, NumberedSamples(44100, 1)));
    ProducerRun run;
    const auto job =
        run.Job({{folder / "first.WAV", {}}, {folder / "notes.txt", {}}, {folder / "second.wav", {}}});

    EXPECT_EQ(audio::RunProducer(job), audio::ProducerResult::Finished);
    // first.WAV is 1.5 s and second.wav is 2 s, and each yields one full Audio block and a
    // LastOfTrack block.
    EXPECT_EQ(run.QueuedTypes(),
              (std::vector{PcmBlockType::Audio, PcmBlockType::LastOfTrack, PcmBlockType::Audio,
                           PcmBlockType::LastOfTrack, PcmBlockType::EndOfJob}));
    EXPECT_FALSE(run.stop.IsSet());
    EXPECT_EQ(run.dialog.Pending(), 0U);
}

struct FailureCase {
    const char* name;
    const char* file;
    std::string bytes;
    bool logged;  // a WAV header failure goes to the log window too
};

// The result is a valid stereo file whose bits-per-sample field is patched to 8, so it parses but
// is refused.
std::string EightBitWav()
{
    std::string bytes = WavBytes(44100, 2, NumberedSamples(100, 2));
    bytes[34] = 8;  // bits per sample
    return bytes;
}

class ProducerFailure : public testing::TestWithParam<FailureCase> {};

// The bad track sits between two good ones. The test checks that the failure sets stop, sends
// exactly one WM_PRODUCER_ERROR with lParam 0 that names the file, and, for the WAV header cases,
// sends a WM_LOG_TEXT with lParam 1 and the same text.
TEST_P(ProducerFailure, ReachesTheDialogAndStopsTheJob)
{
    TempFolder folder;
    WriteFile(folder / "good.wav", WavBytes(44100, 2, NumberedSamples(1000, 2)));
    const auto bad = folder / GetParam().file;
    // With no bytes, no file is written, which gives the missing cases.
    if (!GetParam().bytes.empty()) {
        WriteFile(bad, GetParam().bytes);
    }
    WriteFile(folder / "after.wav", WavBytes(44100, 2, NumberedSamples(1000, 2)));
    ProducerRun run;
    auto job = run.Job({{folder / "good.wav", {}}, {bad, {}}, {folder / "after.wav", {}}});
    job.watchDog = 1000;

    EXPECT_EQ(audio::RunProducer(job), audio::ProducerResult::Failed);
    EXPECT_TRUE(run.stop.IsSet());
    const auto error = run.dialog.TryNext();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.id, platform::WM_PRODUCER_ERROR);
    EXPECT_EQ(error->message.lParam, 0);
    EXPECT_NE(error->message.text.find(bad.string()), std::string::npos) << error->message.text;
    EXPECT_EQ(run.dialog.Pending(), 0U);

    const auto logged = run.log.TryNext();
    ASSERT_EQ(logged.has_value(), GetParam().logged);
    if (logged) {
        EXPECT_EQ(logged->message.id, platform::WM_LOG_TEXT);
        EXPECT_EQ(logged->message.lParam, 1);
        EXPECT_EQ(logged->message.text, error->message.text);
    }
}

// Two WAV cases are logged and two MP3 cases are not. The frameless MP3 is 4000 copies of one
// byte, and the name field becomes the gtest name.
INSTANTIATE_TEST_SUITE_P(
    Tracks, ProducerFailure,
    testing::Values(FailureCase{"MissingWav", "missing.wav", "", true},
                    FailureCase{"UnsupportedWav", "eight.wav", EightBitWav(), true},
                    FailureCase{"MissingMp3", "missing.mp3", "", false},
                    FailureCase{"Mp3WithoutFrames", "noise.mp3", std::string(4000, '\x55'), false}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// With log null, the failure still reaches the dialog as its only message.
TEST(ProducerThread, WithoutALogWindowTheDialogStillHears)
{
    TempFolder folder;
    ProducerRun run;
    auto job = run.Job({{folder / "missing.wav", {}}});
    job.log = nullptr;
    EXPECT_EQ(audio::RunProducer(job), audio::ProducerResult::Failed);
    ASSERT_EQ(run.dialog.Pending(), 1U);
    EXPECT_EQ(run.dialog.TryNext()->message.id, platform::WM_PRODUCER_ERROR);
}

// 105 seconds of audio fill the queue's 100 blocks; the producer waits for
// room until the stop event ends the wait.
TEST(ProducerThread, StopWakesAProducerWaitingForRoom)
{
    TempFolder folder;
    WriteFile(folder / "long.wav", WavBytes(8000, 1, NumberedSamples(8000 * 105, 1)));
    ProducerRun run;
    const auto job = run.Job({{folder / "long.wav", {}}});
    auto producer = std::async(std::launch::async, [&] { return audio::RunProducer(job); });

    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // This polls every 5 ms until the queue holds kCapacity blocks, giving up after 60 s.
    while (run.queue.Count() < audio::pcm::PcmQueue::kCapacity && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(run.queue.Count(), audio::pcm::PcmQueue::kCapacity);
    // A zero wait shows that the producer has not returned: it is blocked on a full queue.
    ASSERT_EQ(producer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "the producer waits while the queue is full";

    // Setting stop must end the blocked wait. The producer then returns Stopped, not Failed, and
    // posts nothing.
    run.stop.Set();
    ASSERT_EQ(producer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(producer.get(), audio::ProducerResult::Stopped);
    EXPECT_EQ(run.dialog.Pending(), 0U) << "a stop is no failure";
}

TEST(ProducerThread, TracksAreScaledAsTheirLevelsDecide)
{
    // The defaults target 0.97 × 32767. A peak of 16000 gets gain 0.97 × 32767 / 16000 ≈ 1.987,
    // and a peak of 32767 gets 0.97. A peak of 30000 lies inside the band and gets no gain, and so
    // does an unknown peak.
    std::vector<audio::SourceInfo> tracks(4);
    tracks[0].peakKnown = true;
    tracks[0].peak = 16000;  // below the band: scaled
    tracks[1].peakKnown = true;
    tracks[1].peak = 30000;  // inside the band: left alone
    tracks[2].peakKnown = false;
    tracks[3].peakKnown = true;
    tracks[3].peak = 32767;  // above the band: scaled down
    const audio::NormalizeSettings settings;
    const auto produced = audio::ProducerTracksFor(tracks, settings);
    ASSERT_EQ(produced.size(), 4U);
    ASSERT_TRUE(produced[0].gain.has_value());
    EXPECT_DOUBLE_EQ(*produced[0].gain, 0.97 * 32767 / 16000);
    EXPECT_FALSE(produced[1].gain.has_value());
    EXPECT_FALSE(produced[2].gain.has_value());
    ASSERT_TRUE(produced[3].gain.has_value());
    EXPECT_DOUBLE_EQ(*produced[3].gain, 0.97);

    audio::NormalizeSettings off;
    off.enabled = false;
    // With normalizing disabled, even the quiet track gets no gain.
    EXPECT_FALSE(audio::ProducerTracksFor(tracks, off)[0].gain.has_value());
}

}  // namespace
}  // namespace velomar::test
