// The media watcher against a drive whose answers to TEST UNIT READY the
// test writes.
#include "import/session/MediaWatcher.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "drive/transport/ScsiDevice.h"
#include "platform/MessageIds.h"

namespace velomar::import::test {
namespace {

// Builds a drive answer. Key 0 gives good status and no sense data. Any other key gives a check
// condition with fixed-format sense data: response code 0x70, the key in byte 2, additional length
// 6 in byte 7, and the code and qualifier in bytes 12 and 13.
drive::transport::ScsiResult Answer(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    drive::transport::ScsiResult result;
    if (key == 0) {
        result.status = drive::transport::ScsiStatus::Good;
        return result;
    }
    std::array<std::uint8_t, 14> sense{0x70, 0, key, 0, 0, 0, 0, 6, 0, 0, 0, 0, code, qualifier};
    result.status = drive::transport::ScsiStatus::CheckCondition;
    result.sense = drive::transport::SenseData::FromDevice(sense);
    return result;
}

// Gives its answers in order, then the last one for ever.
class ScriptedUnit final : public drive::transport::CommandChannel {
public:
    // Needs at least one answer, since the first is read at index 0 and size() - 1 bounds the
    // index.
    explicit ScriptedUnit(std::vector<drive::transport::ScsiResult> answers) : answers_(std::move(answers)) {}

    drive::transport::ScsiResult Execute(const drive::transport::ScsiCommand& command) override
    {
        // Every command must carry opcode 0x00.
        EXPECT_EQ(command.cdb[0], 0x00) << "only TEST UNIT READY is asked";
        // The lock keeps next_ consistent if calls come from more than one thread.
        std::lock_guard lock(mutex_);
        const drive::transport::ScsiResult answer = answers_[next_];
        // The index is clamped to the last one, so the final answer repeats.
        next_ = std::min(next_ + 1, answers_.size() - 1);
        return answer;
    }

private:
    std::mutex mutex_;
    std::vector<drive::transport::ScsiResult> answers_;
    std::size_t next_ = 0;
};

// Reads up to count medium-change messages and returns their wParam values. A 10 s silence ends it
// early with fewer values, and any other message id fails the check.
std::vector<std::intptr_t> Changes(platform::QueueTarget& dialog, std::size_t count)
{
    std::vector<std::intptr_t> changes;
    while (changes.size() < count) {
        auto received = dialog.Next(std::chrono::seconds(10));  // a hang guard
        if (!received) {
            break;
        }
        EXPECT_EQ(received->message.id, platform::WM_MEDIA_CHANGED);
        changes.push_back(received->message.wParam);
    }
    return changes;
}

TEST(MediaWatcher, PostsArrivalsRemovalsAndSwapsButNotADriveSpinningUp)
{
    // After the first good answer come the swap answer, good, no medium, spinning up, no medium
    // again, and then good for ever. The expected posts are 1 for the swap, 0 for the removal and
    // 1 for the disc that came back; the spin-up between the two no-medium answers posts nothing.
    ScriptedUnit unit({Answer(0, 0, 0), Answer(6, 0x28, 0), Answer(0, 0, 0), Answer(2, 0x3A, 0),
                       Answer(2, 0x04, 0x01), Answer(2, 0x3A, 0), Answer(0, 0, 0)});
    platform::QueueTarget dialog;
    {
        // The watcher polls every millisecond and stops when the block ends.
        MediaWatcher watcher(unit, dialog, true, std::chrono::milliseconds(1));
        // The swap, the removal, the new disc; the spin-up between is no change.
        EXPECT_EQ(Changes(dialog, 3), (std::vector<std::intptr_t>{1, 0, 1}));
    }
    // This is checked after the watcher is gone, so no later post can arrive.
    EXPECT_EQ(dialog.Pending(), 0u) << "the disc stayed: nothing more to say";
}

TEST(MediaWatcher, MediumPresentUnlessTheDriveSaysThereIsNone)
{
    struct Case {
        drive::transport::ScsiResult answer;
        bool present;
    };
    // Only the no-medium answer means absent. Spinning up, the swap answer and an unrelated error
    // with key 3 all count as present.
    const Case cases[] = {
        {Answer(0, 0, 0), true},    {Answer(2, 0x3A, 0), false}, {Answer(2, 0x04, 0x01), true},
        {Answer(6, 0x28, 0), true}, {Answer(3, 0x11, 0), true},
    };
    for (const Case& c : cases) {
        ScriptedUnit unit({c.answer});
        // The sense key is printed to tell failing cases apart.
        EXPECT_EQ(MediumPresent(unit), c.present) << static_cast<int>(c.answer.sense.Key());
    }
}

}  // namespace
}  // namespace velomar::import::test
