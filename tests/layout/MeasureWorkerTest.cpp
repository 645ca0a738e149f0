/*
 * Runs a MeasureWorker whose measure function fails for a track titled "broken" and otherwise sets
 * 42 audio sectors' worth of bytes. It then reads the answers off a queue target in the order the
 * two jobs were given. Each answer carries the row key in wParam and success as 1 or 0 in lParam.
 * The measured track comes with an answer only when measuring succeeded.
 */
#include "layout/MeasureWorker.h"

#include <gtest/gtest.h>

#include "platform/MessageIds.h"

namespace velomar::layout {
namespace {

TEST(MeasureWorkerTest, AnswersComeInOrderWithTheRowKeyAndTheMeasuredTrack)
{
    platform::QueueTarget window;
    MeasureWorker worker(
        [](LayoutTrack& track) {
            if (track.title == "broken") {
                return false;
            }
            track.cdBytes = 42 * std::int64_t{disc::kAudioSectorBytes};
            return true;
        },
        window);
    LayoutTrack good;
    good.title = "good";
    LayoutTrack broken;
    broken.title = "broken";
    worker.Starter()(7, good);
    worker.Measure(9, broken);

    auto first = window.Next(std::chrono::seconds(10));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message.id, platform::WM_MEASURE_DONE);
    EXPECT_EQ(first->message.wParam, 7);
    EXPECT_EQ(first->message.lParam, 1);
    auto measured = first->message.record.Take<LayoutTrack>();
    ASSERT_TRUE(measured);
    EXPECT_EQ(measured->cdBytes, 42 * std::int64_t{disc::kAudioSectorBytes});
    // A successful measure hands the track back marked as having an exact length.
    EXPECT_TRUE(measured->lengthExact);

    auto second = window.Next(std::chrono::seconds(10));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message.wParam, 9);
    EXPECT_EQ(second->message.lParam, 0);
    EXPECT_TRUE(second->message.record.Empty());
}

}  // namespace
}  // namespace velomar::layout
