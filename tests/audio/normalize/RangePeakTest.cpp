// A CUE sheet's track is measured over its own stretch of the file: a quiet
// track beside a loud one in the same file keeps its own peak.
#include "audio/normalize/Normalization.h"
#include "audio/normalize/PeakScan.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace velomar::audio {
namespace {

TEST(RangePeak, EachStretchOfAFileHasItsOwnPeak)
{
    test::TempFolder folder;
    // One second at 1000, then one second at 20000, then one at 5000.
    std::vector<std::int16_t> samples;
    for (const std::int16_t level : {std::int16_t{1000}, std::int16_t{20000}, std::int16_t{5000}}) {
        samples.insert(samples.end(), 2 * 44100, level);
    }
    const auto file = folder / "three.wav";
    test::WriteFile(file, test::WavBytes(44100, 2, samples));
    struct Case {
        std::optional<SourceRange> range;
        std::int16_t level;
    };
    const Case cases[] = {
        {SourceRange{0, 44100}, 1000},
        {SourceRange{44100, 44100}, 20000},
        {SourceRange{2 * 44100, std::nullopt}, 5000},
        {std::nullopt, 20000},
    };
    for (const Case& c : cases) {
        SourceInfo track;
        track.path = file;
        track.range = c.range;
        platform::QueueTarget dialog;
        ScanProgress progress(dialog, 3 * 176400);
        const platform::Event stop;
        const PeakResult result = ScanSamplePeak(track, ScanWork{stop, 409600, progress});
        ASSERT_EQ(result.outcome, ScanOutcome::Done) << result.error;
        EXPECT_EQ(result.peak, PeakFromExtremes(0, c.level));
    }
}

}  // namespace
}  // namespace velomar::audio
