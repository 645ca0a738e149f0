// The player engine playing rows of a layout into a WAV file: what it writes
// is what the sound card would get.
#include <gtest/gtest.h>

#include "PlayerRig.h"
#include "platform/MessageIds.h"
#include "support/WavFile.h"

namespace velomar::test {
namespace {

constexpr std::size_t kSecond = 2 * 44100;  // samples of one second of CD audio

// Returns count samples from first; when the vector is too short it records a failure and returns
// nothing rather than read past the end, so the comparison that follows fails as well.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count)
{
    if (first + count > samples.size()) {
        ADD_FAILURE() << "only " << samples.size() << " samples, not " << first + count;
        return {};
    }
    return {samples.begin() + static_cast<std::ptrdiff_t>(first),
            samples.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

TEST(PlayerEngine, AShortTrackPlaysWholeSecondsAndTheNextRowFollows)
{
    PlayerRig rig;
    // 3.5 s of stereo samples: 7 × 88200 / 2 = 308700.
    WriteFile(rig.folder / "short.wav", WavBytes(44100, 2, NumberedSamples(7 * kSecond / 2)));
    // 1 s and 1000 samples, which the player pads to 2 s.
    WriteFile(rig.folder / "next.wav", WavBytes(44100, 2, NumberedSamples(kSecond + 1000)));
    rig.Add(rig.folder / "short.wav");
    rig.Add(rig.folder / "next.wav");
    // Only the first row is selected, yet the second must follow it.
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    rig.RunUntilIdle();

    const auto output = rig.Output();
    const auto shortTrack = Converted(rig.folder, rig.folder / "short.wav");
    ASSERT_EQ(shortTrack.size(), 7 * kSecond / 2);
    // 3.5 s padded to 4 s, then 2 s: 6 s in all.
    ASSERT_EQ(output.size(), 4 * kSecond + 2 * kSecond);
    EXPECT_EQ(Slice(output, 0, shortTrack.size()), shortTrack);
    // The half second filling out the short track's last second is silence.
    EXPECT_EQ(Slice(output, shortTrack.size(), kSecond / 2), std::vector<std::int16_t>(kSecond / 2, 0));
    EXPECT_EQ(Slice(output, 4 * kSecond, 2 * kSecond), PaddedToSecond(Converted(rig.folder, rig.folder / "next.wav")));
    ASSERT_EQ(rig.view.titles.size(), 2U);
    // A row's title is its file path.
    EXPECT_EQ(rig.view.titles[1], " *** " + (rig.folder / "next.wav").string() + " ***");
    EXPECT_TRUE(rig.view.errors.empty());
}

// What a machine without a sound card hears of a layout of two tracks.
TEST(PlayerEngine, ALayoutOfTwoTracksIsEachTrackConvertedOneAfterTheOther)
{
    PlayerRig rig;
    // 2 s of stereo at 44100 Hz, encoded to MP3; the second source is 2.5 s of mono at 22050 Hz,
    // which after conversion fills 3 s.
    WriteFile(rig.folder / "tone.wav", WavBytes(44100, 2, NumberedSamples(2 * 44100 * 2)));
    const auto mp3 = Mp3Of(rig.folder / "tone.wav", false);
    WriteFile(rig.folder / "half-rate.wav", WavBytes(22050, 1, NumberedSamples(22050 * 5 / 2)));
    rig.Add(mp3);
    rig.Add(rig.folder / "half-rate.wav");
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    rig.RunUntilIdle();

    auto expected = PaddedToSecond(Converted(rig.folder, mp3));
    const auto second = PaddedToSecond(Converted(rig.folder, rig.folder / "half-rate.wav"));
    expected.insert(expected.end(), second.begin(), second.end());
    // Each track is padded to whole seconds on its own, so the second track begins on a second
    // boundary.
    EXPECT_EQ(rig.Output(), expected);
    EXPECT_TRUE(rig.view.errors.empty());
}

// A source format: the rate and channels of the WAV written, and whether it is encoded to MP3
// before play.
struct SeekCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    bool mp3;
};

class PlayerSeek : public testing::TestWithParam<SeekCase> {};

// The slider released at 01:30 while the track plays: what follows is the
// track from CD frame 3 969 000 on, for every kind of source.
TEST_P(PlayerSeek, ContinuesFromNinetySecondsExactly)
{
    const SeekCase& source = GetParam();
    PlayerRig rig;
    const auto wav = rig.folder / (std::string(source.name) + ".wav");
    // 92 s of samples at the source's own rate and channels, so 2 s remain after the seek.
    WriteFile(wav, WavBytes(source.rate, source.channels, NumberedSamples(std::size_t{source.rate} * source.channels * 92)));
    const auto file = source.mp3 ? Mp3Of(wav, source.channels == 1) : wav;
    rig.Add(file);
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    // Seek takes seconds; the time display and the slider position must show 90 before any message
    // is handled.
    rig.engine->Seek(90);
    EXPECT_EQ(rig.view.times.back().substr(0, 8), "01:30 / ");
    EXPECT_EQ(rig.view.position, 90);
    rig.RunUntilIdle();

    const auto output = rig.Output();
    const auto converted = Converted(rig.folder, file);
    // 90 s × 44100 frames = 3 969 000 CD frames, two samples each.
    constexpr std::size_t kFrom = 2 * 3969000;
    ASSERT_GT(converted.size(), kFrom);
    const auto rest = Slice(converted, kFrom, converted.size() - kFrom);
    const std::size_t written = PaddedToSecond(rest).size();
    ASSERT_GE(output.size(), written);
    // The output ends with the rest and then its padding, so comparing rest.size() samples
    // starting written from the end skips both the padding and whatever played before the seek.
    EXPECT_EQ(Slice(output, output.size() - written, rest.size()), rest);
    EXPECT_TRUE(rig.view.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EverySource, PlayerSeek,
                         testing::Values(SeekCase{"mp3_stereo", 44100, 2, true}, SeekCase{"mp3_mono", 44100, 1, true},
                                         SeekCase{"wav_44100", 44100, 2, false},
                                         SeekCase{"wav_22050", 22050, 2, false}),
                         [](const testing::TestParamInfo<SeekCase>& tested) { return tested.param.name; });

// The file is removed after being added, so its producer fails: one error naming the path, the
// timer off, no samples written and no second row started.
TEST(PlayerEngine, AProducerThatFailsEndsThePlayWithItsMessage)
{
    PlayerRig rig;
    WriteFile(rig.folder / "gone.wav", WavBytes(44100, 2, NumberedSamples(kSecond)));
    WriteFile(rig.folder / "after.wav", WavBytes(44100, 2, NumberedSamples(kSecond)));
    rig.Add(rig.folder / "gone.wav");
    rig.Add(rig.folder / "after.wav");
    std::filesystem::remove(rig.folder / "gone.wav");
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    rig.RunUntilIdle();

    ASSERT_EQ(rig.view.errors.size(), 1U);
    EXPECT_NE(rig.view.errors[0].find((rig.folder / "gone.wav").string()), std::string::npos);
    EXPECT_FALSE(rig.view.timer);
    EXPECT_EQ(rig.view.titles.size(), 1U);  // the next row does not start
    EXPECT_TRUE(rig.Output().empty());
}

TEST(PlayerEngine, DeletingThePlayingRowStopsThePlay)
{
    PlayerRig rig;
    WriteFile(rig.folder / "long.wav", WavBytes(44100, 2, NumberedSamples(30 * kSecond)));
    WriteFile(rig.folder / "other.wav", WavBytes(44100, 2, NumberedSamples(kSecond)));
    rig.Add(rig.folder / "long.wav");
    rig.Add(rig.folder / "other.wav");
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    // Deleting the selected row removes the playing one; RowsChanged must stop the play at once.
    rig.layout.DeleteSelected();
    rig.engine->RowsChanged();
    EXPECT_FALSE(rig.engine->IsPlaying());
    // Draining the notices the stopped play already posted must not start it again; at most the
    // first track's 30 s reach the file.
    while (auto received = rig.window.TryNext()) {
        rig.engine->HandleMessage(received->message);
    }
    EXPECT_FALSE(rig.engine->IsPlaying());
    EXPECT_EQ(rig.view.titles.size(), 1U);
    EXPECT_LE(rig.Output().size(), 30 * kSecond);
}

TEST(PlayerEngine, NextAndPreviousFollowTheRowsAndStopAtTheEnds)
{
    PlayerRig rig;
    WriteFile(rig.folder / "first.wav", WavBytes(44100, 2, NumberedSamples(20 * kSecond)));
    WriteFile(rig.folder / "last.wav", WavBytes(44100, 2, NumberedSamples(20 * kSecond)));
    const auto first = rig.Add(rig.folder / "first.wav");
    const auto last = rig.Add(rig.folder / "last.wav");
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    // Next and Previous move at once, without waiting for the output.
    rig.engine->Next();
    EXPECT_EQ(rig.engine->CurrentRow(), last);
    rig.engine->Previous();
    EXPECT_EQ(rig.engine->CurrentRow(), first);
    // Previous on the first row stops the play.
    rig.engine->Previous();
    EXPECT_FALSE(rig.engine->IsPlaying());

    rig.engine->PlayRow(last);
    // Next on the last row stops it too, timer included, and queued notices do not restart it.
    rig.engine->Next();
    EXPECT_FALSE(rig.engine->IsPlaying());
    EXPECT_FALSE(rig.view.timer);
    while (auto received = rig.window.TryNext()) {
        rig.engine->HandleMessage(received->message);
    }
    EXPECT_FALSE(rig.engine->IsPlaying());
}

// A notice of an earlier play is never taken as one of the current play.
TEST(PlayerEngine, ANoticeOfAStoppedPlayIsIgnored)
{
    PlayerRig rig;
    WriteFile(rig.folder / "long.wav", WavBytes(44100, 2, NumberedSamples(30 * kSecond)));
    WriteFile(rig.folder / "other.wav", WavBytes(44100, 2, NumberedSamples(kSecond)));
    const auto playing = rig.Add(rig.folder / "long.wav");
    rig.Add(rig.folder / "other.wav");
    rig.layout.SelectOnly(0);
    rig.engine->PlaySelected();
    auto first = rig.window.Next(std::chrono::minutes(1));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->message.id, platform::WM_BUFFER_DONE);
    // lParam carries the number of the play that posted the notice.
    const std::intptr_t firstPlay = first->message.lParam;
    rig.engine->Seek(10);  // a new play of the same row

    // A forged end-of-track notice bearing the first play's number: it is reported handled, yet
    // the current row must stay the same.
    auto stale = std::make_unique<platform::BufferDone>();
    stale->lastOfTrack = true;
    platform::Message message{platform::WM_BUFFER_DONE, 30, firstPlay, {}, platform::Payload::Of(std::move(stale))};
    EXPECT_TRUE(rig.engine->HandleMessage(message));
    EXPECT_EQ(rig.engine->CurrentRow(), playing);
    // An error notice with the old number is likewise consumed without being shown and without
    // stopping the play.
    platform::Message error{platform::WM_PRODUCER_ERROR, 0, firstPlay, "stale", {}};
    EXPECT_TRUE(rig.engine->HandleMessage(error));
    EXPECT_TRUE(rig.engine->IsPlaying());
    EXPECT_TRUE(rig.view.errors.empty());
}

}  // namespace
}  // namespace velomar::test
