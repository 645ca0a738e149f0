// The player's producer: playing from a start offset, its own block list,
// its finished event, stops and failures.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "audio/pcm/PcmBlock.h"
#include "platform/Event.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "player/PlayerBlockList.h"
#include "player/PlayerProducer.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::test {
namespace {

// Samples whose value tells their place, so that a shift by a frame shows.
std::vector<std::int16_t> NumberedSamples(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Values climb by one from -16374 to 16374 and repeat every 32749 samples, so samples[i]
        // is i - 16374 for i below 32749 and any shift within that span changes every compared
        // sample.
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 32749) - 16374);
    }
    return samples;
}

// One producer's surroundings: the stop and finished events it reports through, a queue in place
// of the player window, and the block list it fills. blocks must stay declared after stop, because
// members are built in declaration order and the list is handed stop.
struct Player {
    platform::Event stop;
    platform::Event finished;
    platform::QueueTarget window;
    player::PlayerBlockList blocks{stop};

    player::PlayerProducerResult Play(const std::filesystem::path& path, std::int64_t startOffset = 0)
    {
        // Runs the producer on the calling thread and returns only when it has finished, stopped
        // or failed, which is why the stop test runs it through std::async.
        return player::RunPlayerProducer({path, startOffset, blocks, stop, finished, window});
    }

    player::PlayerProducerResult PlayLevelled(const std::filesystem::path& path, const audio::SourceInfo& levels,
                                              const audio::NormalizeSettings& levelling)
    {
        // Start offset 0 and the default watchdog, so that only the known levels and the levelling
        // settings differ from Play.
        return player::RunPlayerProducer(
            {path, 0, blocks, stop, finished, window, audio::mpeg::kDefaultWatchDog, std::nullopt, levels, levelling});
    }

    struct Taken {
        std::vector<audio::pcm::PcmBlockType> types;
        std::vector<std::int16_t> samples;  // every block's whole audio
    };
    Taken TakeAll()
    {
        Taken taken;
        // TryTake does not wait, so call this only after the producer has returned; the loop ends
        // at the first empty take and joins every block's samples in order.
        while (auto block = blocks.TryTake()) {
            taken.types.push_back(block->type);
            taken.samples.insert(taken.samples.end(), block->samples.begin(), block->samples.end());
        }
        return taken;
    }
};

std::vector<std::int16_t> From(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count)
{
    // There is no bounds check: callers keep first + count within samples.size().
    return {samples.begin() + static_cast<std::ptrdiff_t>(first),
            samples.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

// A preview sounds like the disc: the gain a burn would give, from the level
// already known, or measured first when a burn would measure it.
TEST(PlayerProducer, PlaysAtTheGainABurnWouldGive)
{
    TempFolder folder;
    std::vector<std::int16_t> samples(2 * 44100, 8000);
    // A single sample at twice the level sets the measured peak, while sample 2000 keeps the input
    // 8000, so the sample read back shows the gain and nothing else.
    samples[1000] = 16000;
    WriteFile(folder / "track.wav", WavBytes(44100, 2, samples));
    audio::NormalizeSettings byPeak;
    byPeak.normalizeAdvance = 0;  // every track is scaled to 97 % of full scale

    const auto played = [&](const audio::SourceInfo& levels, const audio::NormalizeSettings& levelling) {
        Player player;
        EXPECT_EQ(player.PlayLevelled(folder / "track.wav", levels, levelling), player::PlayerProducerResult::Finished);
        return player.TakeAll().samples.at(2000);
    };
    EXPECT_EQ(played({}, byPeak), 15892) << "measured first: 8000 x 0.97 x 32767 / 16000";
    audio::SourceInfo known;
    known.peakKnown = true;
    // Twice the real peak of 16000, so a gain taken from it is half the measured one: 15892
    // becomes 7946, which is reached only if the known value is used.
    known.peak = 32000;
    EXPECT_EQ(played(known, byPeak), 7946) << "a peak already known is not measured again";
    audio::NormalizeSettings off = byPeak;
    off.enabled = false;
    EXPECT_EQ(played({}, off), 8000);
    audio::NormalizeSettings byLoudness;
    byLoudness.mode = audio::NormalizeMode::TrackLoudness;
    // With the loudness known as -12, the expected 4009 is 8000 × 10^(−6/20) ≈ 4009.497.
    known.loudness = {true, -12, 0.25};
    EXPECT_EQ(played(known, byLoudness), 4009) << "8000 lowered by 6 dB to -18 LUFS";
}

TEST(PlayerProducer, WavStartsAtTheOffset)
{
    TempFolder folder;
    const auto samples = NumberedSamples(2 * 154350);  // 3.5 s
    WriteFile(folder / "track.wav", WavBytes(44100, 2, samples));
    Player player;
    // The offset counts bytes of 44.1 kHz 16-bit stereo, 4 per frame: 176400 bytes is 1 s, so play
    // starts at frame 44200, sample index 88400.
    const std::int64_t offset = 176400 + 4 * 100;  // 1 s and 100 frames
    EXPECT_EQ(player.Play(folder / "track.wav", offset), player::PlayerProducerResult::Finished);
    EXPECT_TRUE(player.finished.IsSet());

    const auto taken = player.TakeAll();
    // The 110150 frames after the offset come as two audio blocks and one flagged as the track's
    // last.
    EXPECT_EQ(taken.types, (std::vector{audio::pcm::PcmBlockType::Audio, audio::pcm::PcmBlockType::Audio,
                                        audio::pcm::PcmBlockType::LastOfTrack}));
    // Only the 220300 samples from the offset to the source's end are compared; anything after
    // them in the last block is not checked.
    const std::size_t rest = samples.size() - 2 * 44200;
    EXPECT_EQ(From(taken.samples, 0, rest), From(samples, 2 * 44200, rest));
}

// A start at an odd CD frame of a half-rate mono track falls on the source
// frame before it, never between the channels of a frame. Its first output
// frame blends from the source frame before the start, as the conversion of
// the whole track does, not from silence as a track's first frame does.
TEST(PlayerProducer, OffsetIntoAConvertedTrackStartsOnASourceFrame)
{
    TempFolder folder;
    const auto samples = NumberedSamples(22050 * 2);
    WriteFile(folder / "whole.wav", WavBytes(22050, 1, samples));
    WriteFile(folder / "rest.wav", WavBytes(22050, 1, From(samples, 2205, samples.size() - 2205)));
    Player fromOffset;
    // CD frame 4411 (byte offset 4 × 4411) is source frame 2205.5 at half the rate; play starts on
    // source frame 2205, the first frame of rest.wav.
    ASSERT_EQ(fromOffset.Play(folder / "whole.wav", 4 * 4411), player::PlayerProducerResult::Finished);
    Player fromStart;
    ASSERT_EQ(fromStart.Play(folder / "rest.wav"), player::PlayerProducerResult::Finished);
    const auto offset = fromOffset.TakeAll().samples;
    const auto fresh = fromStart.TakeAll().samples;
    ASSERT_EQ(offset.size(), fresh.size());
    // The rounded-up mean of the source frames either side of the start: (-14170 + -14169 + 1) >>
    // 1 = -14169, and the mono value fills both channels of the first output frame.
    const auto blended = static_cast<std::int16_t>((samples[2204] + samples[2205] + 1) >> 1);
    EXPECT_EQ(From(offset, 0, 2), (std::vector<std::int16_t>{blended, blended}));
    // From the second output frame on both plays agree, so the offset changes only how the first
    // frame is blended.
    EXPECT_EQ(From(offset, 2, offset.size() - 2), From(fresh, 2, fresh.size() - 2));
}

TEST(PlayerProducer, Mp3StartsAtTheOffset)
{
    TempFolder folder;
    WriteFile(folder / "tone.wav", WavBytes(44100, 2, NumberedSamples(2 * 44100 * 3)));
    const auto encoded = RunProgram("lame --quiet -b 192 " + ShellQuoted((folder / "tone.wav").string()) +
                                        " " + ShellQuoted((folder / "tone.mp3").string()),
                                    true);
    // A missing encoder fails the test rather than skipping it.
    if (encoded.exitCode != 0) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    Player whole;
    // The whole file decoded from its start is the reference, so the seeked play is checked
    // against the decoder's own output rather than the source WAV.
    ASSERT_EQ(whole.Play(folder / "tone.mp3"), player::PlayerProducerResult::Finished);
    Player seeked;
    // 4000 bytes past one second is 45100 frames, sample index 90200.
    ASSERT_EQ(seeked.Play(folder / "tone.mp3", 176400 + 4 * 1000), player::PlayerProducerResult::Finished);
    const auto all = whole.TakeAll().samples;
    const auto later = seeked.TakeAll().samples;
    // Leaves out the samples before the offset and one more second at the end.
    const std::size_t compared = all.size() - 2 * 45100 - 2 * 44100;  // the last block may be partly silence
    EXPECT_EQ(From(later, 0, compared), From(all, 2 * 45100, compared));
}

TEST(PlayerProducer, StopEndsAWaitForRoomAndTheFinishedEventIsSet)
{
    TempFolder folder;
    // 105 s of 8000 Hz mono, so that the list fills and the producer waits for room; the ASSERT
    // below checks that it filled.
    WriteFile(folder / "long.wav", WavBytes(8000, 1, NumberedSamples(8000 * 105)));
    Player player;
    auto producer = std::async(std::launch::async, [&] { return player.Play(folder / "long.wav"); });
    // The poll is bounded so that a list that never fills fails the ASSERT below instead of
    // hanging the run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (player.blocks.Count() < player::PlayerBlockList::kCapacity &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(player.blocks.Count(), player::PlayerBlockList::kCapacity);
    EXPECT_FALSE(player.finished.IsSet());

    // Stop must end the producer's wait for room; finished is set on this path too, and no message
    // goes to the window, unlike a failure.
    player.stop.Set();
    ASSERT_EQ(producer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(producer.get(), player::PlayerProducerResult::Stopped);
    EXPECT_TRUE(player.finished.IsSet());
    EXPECT_EQ(player.window.Pending(), 0U);
}

TEST(PlayerProducer, AFailureReachesThePlayerWindow)
{
    TempFolder folder;
    Player player;
    EXPECT_EQ(player.Play(folder / "missing.mp3"), player::PlayerProducerResult::Failed);
    // A failure sets stop as well as finished, so a Take waiting on the block list wakes, as the
    // last test shows.
    EXPECT_TRUE(player.stop.IsSet());
    EXPECT_TRUE(player.finished.IsSet());
    const auto error = player.window.TryNext();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message.id, platform::WM_PRODUCER_ERROR);
    EXPECT_EQ(error->message.text, "Can't open file " + (folder / "missing.mp3").string() + ".");
}

TEST(PlayerProducer, OtherFilesProduceNothing)
{
    TempFolder folder;
    WriteFile(folder / "cover.jpg", "not audio");
    Player player;
    // A file the producer does not play ends as Finished, not Failed, and appends no blocks, not
    // even a last-of-track one.
    EXPECT_EQ(player.Play(folder / "cover.jpg"), player::PlayerProducerResult::Finished);
    EXPECT_TRUE(player.finished.IsSet());
    EXPECT_EQ(player.blocks.Count(), 0U);
}

TEST(PlayerBlockList, StopWakesAWaitForABlock)
{
    platform::Event stop;
    player::PlayerBlockList blocks(stop);
    EXPECT_EQ(blocks.Take(std::chrono::milliseconds(1)), nullptr);
    auto waiting = std::async(std::launch::async, [&] { return blocks.Take(std::chrono::hours(1)); });
    stop.Set();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), nullptr);
    // Once stop is set, Append refuses the block and the list stays empty.
    EXPECT_FALSE(blocks.Append(audio::pcm::MakeAudioBlock(audio::pcm::PcmBlockType::Audio)));
    EXPECT_EQ(blocks.Count(), 0U);
}

}  // namespace
}  // namespace velomar::test
