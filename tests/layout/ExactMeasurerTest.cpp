/*
 * Tests measuring a track whose length was only estimated, which happens when the track gets
 * checked. The fixture builds a CdLayout with an MpegTrackMeasurer, and AddEstimated inserts an
 * unchecked track with an estimated 100-second length. Checking the track either replaces the
 * estimate with the measured values or, when the file can't be measured, shows an error and leaves
 * the estimate in place.
 */
#include "LayoutTestSupport.h"
#include "layout/ExactMeasurer.h"
#include "layout/TrackTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velomar::layout {
namespace {

constexpr std::uint32_t kWatchDog = 409600;

// Runs a shell command with all its output discarded and reports whether it returned zero.
bool RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

class ExactMeasurerTest : public ::testing::Test {
protected:
    ExactMeasurerTest() : layout_(presenter_, MpegTrackMeasurer(kWatchDog)) {}

    void AddEstimated(const std::filesystem::path& path)
    {
        layout_.InsertTrack(test::MakeTrack(
            {.title = "t", .seconds = 100, .path = path, .checked = false, .lengthExact = false}));
    }

    velomar::test::TempFolder folder_;
    test::ScriptedPresenter presenter_;
    CdLayout layout_;
};

TEST_F(ExactMeasurerTest, CheckingAnEstimatedMp3StoresItsMeasuredLength)
{
    const auto wav = folder_ / "tone.wav";
    const auto mp3 = folder_ / "tone.mp3";
    // Builds a real 3-second stereo 44.1 kHz MP3 with sox and lame; when either tool is missing
    // the test fails instead of passing silently.
    if (!RunQuietly("sox -n -r 44100 -c 2 -b 16 '" + wav.string() + "' synth 3 sine 440") ||
        !RunQuietly("lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'")) {
        FAIL() << "sox and lame are needed to make the MP3";
    }
    AddEstimated(mp3);

    layout_.OnCheckChanged(0, true);

    const auto& track = layout_.Track(0);
    EXPECT_TRUE(presenter_.shown.empty());
    EXPECT_TRUE(track.lengthExact);
    EXPECT_EQ(track.kind, TrackKind::Mpeg);
    EXPECT_EQ(track.cdBytes % std::int64_t{disc::kAudioSectorBytes}, 0);
    EXPECT_EQ(SecondsOf(track), 3) << "not rounded up to the next second";
    EXPECT_EQ(track.sampleRate, 44100U);
    EXPECT_TRUE(track.stereo);
    EXPECT_EQ(layout_.ColumnText(0, kLengthColumn), "  00:03");
}

TEST_F(ExactMeasurerTest, FileThatCannotBeMeasuredKeepsItsEstimate)
{
    // 5000 identical filler bytes make a file that exists but can't be measured, and the second
    // path has no file at all, so both kinds of failure are covered.
    velomar::test::WriteFile(folder_ / "noise.mp3", std::string(5000, '\x55'));
    AddEstimated(folder_ / "noise.mp3");
    AddEstimated(folder_ / "missing.mp3");

    layout_.SetAllChecked(true);

    ASSERT_EQ(presenter_.shown.size(), 2U);
    for (std::size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(presenter_.shown[row].text, "File Error!");
        EXPECT_FALSE(layout_.Track(row).lengthExact);
        EXPECT_EQ(layout_.Track(row).cdBytes, 100 * disc::kCdBytesPerSecond);
        EXPECT_EQ(layout_.Track(row).kind, TrackKind::UnprobedMpeg);
    }
}

}  // namespace
}  // namespace velomar::layout
