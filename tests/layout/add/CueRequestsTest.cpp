// Adding or dropping a CUE sheet adds its tracks; a sheet with a fault adds
// nothing and says why, naming the line.
#include "layout/LayoutTestSupport.h"
#include "layout/add/AddQueueSources.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

namespace velomar::layout::add {
namespace {

// RequestsForFiles turns each CUE sheet into one request per track and each other file into one
// request, so 1 + 2 + 0 + 1 gives four requests.
TEST(RequestsForFiles, ASheetStandsForItsTracksAndAFaultyOneForNothing)
{
    velomar::test::TempFolder folder;
    // a.mp3 and b.wav are never written, yet each still becomes a request.
    velomar::test::WriteFile(folder / "disc.wav", velomar::test::SilentWav(44100, 2, 16, 44100 * 4 * 10));
    velomar::test::WriteFile(folder / "good.cue", "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                         "  TRACK 02 AUDIO\n    INDEX 01 00:05:00\n");
    velomar::test::WriteFile(folder / "bad.cue", "FILE \"disc.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n    INDEX 01 00:15:00\n");
    layout::test::ScriptedPresenter presenter;
    const std::vector<AddRequest> requests =
        RequestsForFiles({folder / "a.mp3", folder / "good.cue", folder / "bad.cue", folder / "b.wav"}, presenter);
    ASSERT_EQ(requests.size(), 4U);
    EXPECT_EQ(requests[0].path, folder / "a.mp3");
    EXPECT_FALSE(requests[0].cue);
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
        // Both requests point at the audio file, not at the sheet, and carry track number 1 or 2.
        EXPECT_EQ(requests[i].path, folder / "disc.wav");
        ASSERT_TRUE(requests[i].range && requests[i].cue);
        EXPECT_EQ(requests[i].cue->number, static_cast<int>(i));
        EXPECT_TRUE(requests[i].checked);
    }
    // CUE times are minutes:seconds:frames, so 00:05:00 is 5 s, or 220 500 samples at 44 100 Hz,
    // where track 1 ends and track 2 starts.
    EXPECT_EQ(requests[1].range->sampleCount, std::optional<std::uint64_t>(5 * 44100));
    EXPECT_EQ(requests[2].range->startSample, 5U * 44100);
    EXPECT_EQ(requests[3].path, folder / "b.wav");
    // bad.cue is reported once through the presenter and adds no request.
    ASSERT_EQ(presenter.shown.size(), 1U);
    EXPECT_NE(presenter.shown[0].text.find("bad.cue, line 5:"), std::string::npos) << presenter.shown[0].text;
}

}  // namespace
}  // namespace velomar::layout::add
