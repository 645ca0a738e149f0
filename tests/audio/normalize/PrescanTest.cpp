// The level pre-scan as the burn dialog runs it: which tracks it measures,
// what it decides, the messages it sends and how it fails or stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "audio/normalize/Prescan.h"
#include "platform/MessageIds.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::test {
namespace {

// Silence with one sample of each given value somewhere in it.
std::vector<std::int16_t> SilenceWith(std::size_t samples, std::vector<std::int16_t> loud)
{
    std::vector<std::int16_t> all(samples, 0);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        // Loud sample i goes to (i + 1) × samples / (count + 1), spacing them evenly. With 88200
        // samples and two values they land at 29400 and 58800, always below the end.
        all[(i + 1) * samples / (loud.size() + 1)] = loud[i];
    }
    return all;
}

audio::SourceInfo Track(const std::filesystem::path& path, std::int64_t seconds = 1)
{
    audio::SourceInfo track;
    track.path = path;
    // The one-second default is 176 400 CD bytes, the figure the progress checks below count in.
    track.cdBytes = seconds * disc::kCdBytesPerSecond;
    return track;
}

struct Scan {
    platform::Event stop;
    platform::QueueTarget dialog;

    // Settings are taken by value, and the defaults are the ones the Decision cases use.
    audio::PrescanResult Run(std::vector<audio::SourceInfo>& tracks, audio::NormalizeSettings settings = {})
    {
        const audio::PrescanJob job{
            tracks, settings, audio::PrescanTotalBytes(tracks, settings), audio::mpeg::kDefaultWatchDog, stop, dialog};
        return audio::PrescanLevels(job);
    }

    std::vector<platform::Message> Messages()
    {
        std::vector<platform::Message> messages;
        // Draining empties the queue, so a second call returns only newer messages.
        while (auto received = dialog.TryNext()) {
            messages.push_back(std::move(received->message));
        }
        return messages;
    }
};

TEST(Prescan, MeasuresUnknownPeaksAndDecidesEveryTrack)
{
    TempFolder folder;
    WriteFile(folder / "quiet.wav", WavBytes(44100, 2, SilenceWith(88200, {12000, -15000})));
    WriteFile(folder / "edge.wav", WavBytes(22050, 1, SilenceWith(22050, {-32768, 30000})));
    // 1000 mono samples are 1000 frames; the upper-case extension is still read as WAV.
    WriteFile(folder / "silent.WAV", WavBytes(44100, 1, std::vector<std::int16_t>(1000, 0)));
    std::vector<audio::SourceInfo> tracks{Track(folder / "quiet.wav"), Track(folder / "edge.wav"),
                                            Track(folder / "silent.WAV"), Track(folder / "cover.jpg"),
                                            Track(folder / "gone.wav")};
    // Measured at an earlier burn (its file is gone since): not scanned again,
    // but decided again by the current ratios.
    tracks[4].peakKnown = true;
    tracks[4].peak = 30000;
    // The stale decision is to scale, but 30000 lies in the default band, so it must come back as
    // leave.
    tracks[4].scanValue = audio::kScaleTrack;

    Scan scan;
    // The run ends Done even though cover.jpg and gone.wav were never written, since neither needs
    // reading.
    ASSERT_EQ(scan.Run(tracks), audio::PrescanResult::Done);
    EXPECT_EQ(tracks[0].peak, 15000);
    EXPECT_EQ(tracks[0].scanValue, audio::kScaleTrack);
    EXPECT_EQ(tracks[1].peak, 32767) << "-32 768 does not fit the peak's 16 bits";
    EXPECT_EQ(tracks[1].scanValue, audio::kScaleTrack);
    EXPECT_EQ(tracks[2].peak, 32767) << "a silent track";
    EXPECT_FALSE(tracks[3].peakKnown) << "not an audio file";
    EXPECT_EQ(tracks[4].scanValue, audio::kLeaveTrack);
    for (const std::size_t i : {0U, 1U, 2U, 4U}) {
        EXPECT_TRUE(tracks[i].peakKnown) << i;
    }
    EXPECT_FALSE(scan.stop.IsSet());

    const auto messages = scan.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, platform::WM_PRESCAN_DONE);
    std::intptr_t previous = 0;
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        EXPECT_EQ(messages[i].id, platform::WM_PRESCAN_PROGRESS);
        EXPECT_GT(messages[i].wParam, previous);
        // The total is three seconds, though five tracks of one second are listed: only quiet,
        // edge and silent are measured.
        EXPECT_EQ(messages[i].lParam, 3 * disc::kCdBytesPerSecond);
        previous = messages[i].wParam;
    }
    // A second, a second at half the rate and 1 000 frames, in CD bytes.
    EXPECT_EQ(previous, 176400 + 176400 + 4000);
}

// Twelve seconds of mono 8000 Hz audio should give three progress messages: one near 5 s, one near
// 10 s and one at the end.
TEST(Prescan, ProgressComesEveryFiveSecondsOfATrack)
{
    TempFolder folder;
    WriteFile(folder / "long.wav", WavBytes(8000, 1, std::vector<std::int16_t>(8000 * 12, 100)));
    std::vector<audio::SourceInfo> tracks{Track(folder / "long.wav", 12)};
    Scan scan;
    ASSERT_EQ(scan.Run(tracks), audio::PrescanResult::Done);
    std::vector<std::intptr_t> progress;
    for (const auto& message : scan.Messages()) {
        if (message.id == platform::WM_PRESCAN_PROGRESS) {
            progress.push_back(message.wParam);
        }
    }
    ASSERT_EQ(progress.size(), 3U);
    EXPECT_GE(progress[0], 5 * 176400);
    EXPECT_LT(progress[0], 6 * 176400);
    // The last progress equals the whole track in CD bytes, whatever the source's rate.
    EXPECT_EQ(progress[2], 12 * 176400);
}

TEST(Prescan, AFailureReachesTheDialogAndStopsTheBurn)
{
    TempFolder folder;
    WriteFile(folder / "fine.wav", WavBytes(44100, 2, SilenceWith(1000, {1000})));
    WriteFile(folder / "eight.wav", [] {
        std::string bytes = WavBytes(44100, 2, SilenceWith(1000, {1000}));
        // In the canonical 44-byte WAV header offset 34 holds the bits per sample, so the file now
        // claims 8 bits.
        bytes[34] = 8;
        return bytes;
    }());
    std::vector<audio::SourceInfo> tracks{Track(folder / "fine.wav"), Track(folder / "eight.wav"),
                                            Track(folder / "never.wav")};
    Scan scan;
    EXPECT_EQ(scan.Run(tracks), audio::PrescanResult::Failed);
    // A failure also sets the stop event, which is what halts the burn.
    EXPECT_TRUE(scan.stop.IsSet());
    const auto messages = scan.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, platform::WM_PRODUCER_ERROR);
    EXPECT_EQ(messages.back().text, "Not supported wave format of file " + (folder / "eight.wav").string() +
                                        ". Must in 44.1kHz 16 bits stereo format.");
    for (const auto& message : messages) {
        EXPECT_NE(message.id, platform::WM_PRESCAN_DONE);
    }
}

TEST(Prescan, AStopEndsItQuietly)
{
    TempFolder folder;
    WriteFile(folder / "fine.wav", WavBytes(44100, 2, SilenceWith(1000, {1000})));
    std::vector<audio::SourceInfo> tracks{Track(folder / "fine.wav")};
    Scan scan;
    // Setting stop before the run gives Stopped, with no messages and no peak written.
    scan.stop.Set();
    EXPECT_EQ(scan.Run(tracks), audio::PrescanResult::Stopped);
    EXPECT_TRUE(scan.Messages().empty());
    EXPECT_FALSE(tracks[0].peakKnown);
}

TEST(Prescan, FindsTheLoudestSampleOfAnMp3)
{
    TempFolder folder;
    std::vector<std::int16_t> tone(44100 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // Two seconds of a 440 Hz sine at amplitude 8000, whose peak should come back near 8000.
        tone[i] = static_cast<std::int16_t>(
            std::lround(8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / 44100)));
    }
    WriteFile(folder / "tone.wav", WavBytes(44100, 1, tone));
    const auto encoded = RunProgram("lame --quiet -b 128 " + ShellQuoted((folder / "tone.wav").string()) +
                                        " " + ShellQuoted((folder / "tone.mp3").string()),
                                    true);
    // A missing lame fails the test rather than skipping it.
    if (encoded.exitCode != 0) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    std::vector<audio::SourceInfo> tracks{Track(folder / "tone.mp3", 2)};
    Scan scan;
    ASSERT_EQ(scan.Run(tracks), audio::PrescanResult::Done);
    // Lossy coding shifts the peak, hence the 400-sample tolerance.
    EXPECT_NEAR(tracks[0].peak, 8000, 400);
    // A peak near 8000 is far below the default band, so the track is scaled.
    EXPECT_EQ(tracks[0].scanValue, audio::kScaleTrack);
}

}  // namespace
}  // namespace velomar::test
