// Injected faults: a failing WRITE, a bad spot, long write in progress, a
// unit not ready, a medium pulled out, and the throttled write speed.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "BurnFixture.h"
#include "drive/emulated/WriteClock.h"

namespace velomar::drive::test {
namespace {

using emulated::SenseCode;

// Sense key 3 with ASC 0x0C, a medium error of the write kind.
constexpr SenseCode kWriteError{3, 0x0C, 0};

// FailWrite(3, ...) counts only WRITEs sent after it is armed, so the lead-in writes do not count
// toward the third. Each WRITE(10) here is 10 sectors of 2352 bytes (23520), stepping through the
// pre-gap from LBA −150.
TEST_F(SaoBurn, NthWriteFailsOnceWithTheSenseGiven)
{
    Prepare();
    WriteLeadIn();
    drive_->FailWrite(3, kWriteError);
    Bytes silence(23520);
    EXPECT_TRUE(SendOut(*drive_, Write10(-150, 10), silence).Good());
    EXPECT_TRUE(SendOut(*drive_, Write10(-140, 10), silence).Good());
    const transport::ScsiResult failed = SendOut(*drive_, Write10(-130, 10), silence);
    EXPECT_EQ(failed.sense.Key(), 3);
    EXPECT_EQ(failed.sense.Code(), 0x0C);
    // The failed WRITE wrote nothing: the same address is still the next one.
    EXPECT_TRUE(SendOut(*drive_, Write10(-130, 10), silence).Good());
}

// The bad spot at LBA 60 lies inside 50 to 74. Unlike FailWrite, it fails every WRITE that covers
// it, so the retry fails too.
TEST_F(SaoBurn, WritesCoveringABadSpotFail)
{
    Prepare();
    WriteLeadIn();
    WritePregap();
    drive_->FailWriteAt(60, SenseCode{3, 0x0C, 0x00});
    WriteProgram(0, 50);
    Bytes data(25 * 2352);
    EXPECT_EQ(SendOut(*drive_, Write10(50, 25), data).sense.Code(), 0x0C);
    EXPECT_EQ(SendOut(*drive_, Write10(50, 25), data).sense.Code(), 0x0C);
}

// ReportLongWrite(k) answers the next k WRITEs with CHECK CONDITION and long-write-in-progress
// sense, and writes nothing, so the same address is retried.
TEST_F(SaoBurn, LongWriteInProgressForKCommandsThenTheWriteGoesThrough)
{
    Prepare();
    WriteLeadIn();
    drive_->ReportLongWrite(2);
    Bytes silence(23520);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const transport::ScsiResult busy = SendOut(*drive_, Write10(-150, 10), silence);
        ASSERT_EQ(busy.status, transport::ScsiStatus::CheckCondition);
        EXPECT_TRUE(busy.sense.IsLongWriteInProgress());
    }
    // INQUIRY is answered while the drive is busy; it does not use up the fault.
    drive_->ReportLongWrite(1);
    Bytes inquiry(96);
    EXPECT_TRUE(SendIn(*drive_, Cdb({0x12, 0, 0, 0, 96, 0}), inquiry).Good());
    EXPECT_TRUE(SendOut(*drive_, Write10(-150, 10), silence).sense.IsLongWriteInProgress());
    EXPECT_TRUE(SendOut(*drive_, Write10(-150, 10), silence).Good());
}

// TEST UNIT READY gets sense key 2 (not ready) three times, then Good.
TEST_F(SaoBurn, NotReadyForKTestUnitReadies)
{
    drive_->ReportNotReady(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Send(*drive_, Cdb({0x00, 0, 0, 0, 0, 0})).sense.Key(), 2) << i;
    }
    EXPECT_TRUE(Send(*drive_, Cdb({0x00, 0, 0, 0, 0, 0})).Good());
}

// The disc held stays in while ejects are refused.
TEST_F(SaoBurn, RefusesKEjectsAsIfTheTrayWereLockedThenEjects)
{
    drive_->InsertBlankDisc(emulated::DiscPreset::WrittenCdRw);
    drive_->RefuseEjects(2);
    // START STOP UNIT with 0x02 in byte 4 asks for an eject. A refusal is sense key 5 with ASC
    // 0x53.
    const auto eject = Cdb({0x1B, 0, 0, 0, 0x02, 0});
    for (int i = 0; i < 2; ++i) {
        const transport::ScsiResult refused = Send(*drive_, eject);
        EXPECT_EQ(refused.sense.Key(), 5) << i;
        EXPECT_EQ(refused.sense.Code(), 0x53) << i;
    }
    EXPECT_TRUE(Send(*drive_, eject).Good());
    EXPECT_EQ(drive_->HeldDisc(), emulated::DiscPreset::WrittenCdRw);
}

// What the disc chooser shows: the preset a disc matches, none for a
// written CD-R or no disc.
TEST_F(SaoBurn, TheHeldDiscNamesItsPreset)
{
    for (const auto preset : {emulated::DiscPreset::BlankCdR80, emulated::DiscPreset::BlankCdR74,
                              emulated::DiscPreset::BlankCdRw, emulated::DiscPreset::WrittenCdRw}) {
        drive_->InsertBlankDisc(preset);
        EXPECT_EQ(drive_->HeldDisc(), preset);
    }
    drive_->InsertBlankDisc(emulated::DiscPreset::BlankCdR74);
    // Once BurnAll has written the CD-R, it matches no preset.
    BurnAll();
    EXPECT_EQ(drive_->HeldDisc(), std::nullopt);
    drive_->RemoveMedium();
    EXPECT_EQ(drive_->HeldDisc(), std::nullopt);
}

// After removal, both WRITE and SYNCHRONIZE CACHE report ASC 0x3A with key 2. No file is left in
// the images folder.
TEST_F(SaoBurn, MediumPulledOutInTheMiddleOfABurn)
{
    Prepare();
    WriteLeadIn();
    WritePregap();
    WriteProgram(0, 100);
    drive_->RemoveMedium();
    const transport::ScsiResult write = SendOut(*drive_, Write10(100, 25), Bytes(25 * 2352));
    EXPECT_EQ(write.sense.Key(), 2);
    EXPECT_EQ(write.sense.Code(), 0x3A);
    EXPECT_EQ(Synchronize().sense.Code(), 0x3A);
    EXPECT_TRUE(FilesEndingIn("").empty());
}

// The log starts with TEST UNIT READY and ends with SYNCHRONIZE CACHE (0x35). The SEND CUE SHEET
// entry records the outgoing length of the fixture's cue sheet. The pre-gap's 150 sectors go in 15
// writes of 10.
TEST_F(SaoBurn, EveryCommandIsLogged)
{
    BurnAll();
    const auto log = drive_->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().cdb, Cdb({0x00, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.back().cdb[0], 0x35);
    const auto cueSheet =
        std::find_if(log.begin(), log.end(), [](const LoggedCommand& c) { return c.cdb[0] == 0x5D; });
    ASSERT_NE(cueSheet, log.end());
    EXPECT_EQ(cueSheet->dataLength, cueSheet_.size());
    EXPECT_EQ(cueSheet->direction, transport::DataDirection::Out);
    EXPECT_EQ(cueSheet->status, transport::ScsiStatus::Good);
    const std::size_t writes = static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [](const LoggedCommand& c) { return c.cdb[0] == 0x2A; }));
    EXPECT_EQ(writes, 44u + 15u + 20u);  // lead-in, pre-gap, program
}

// A clock that moves only when waited on, and can hold a wait open until
// the drive's interrupt event is set.
class ManualClock final : public emulated::WriteClock {
public:
    explicit ManualClock(bool holdWaits = false) : holdWaits_(holdWaits) {}

    TimePoint Now() const override { return now_; }
    // Each deadline is stored as time since the clock's zero. Since now_ jumps to every deadline,
    // successive entries are cumulative. When holding, the clock signals waiting_ and blocks on
    // the interrupt without moving now_.
    void WaitUntil(TimePoint deadline, const platform::Event& interrupt) override
    {
        deadlines_.push_back(deadline - TimePoint{});
        if (holdWaits_) {
            waiting_.Set();
            interrupt.Wait();
            return;
        }
        now_ = deadline;
    }

    std::vector<TimePoint::duration> deadlines_;
    platform::Event waiting_;

private:
    bool holdWaits_;
    TimePoint now_{};
};

// Each WRITE sends 10 × 2368 = 23680 bytes. At 2352 kB/s (1000 bytes a kB) that takes 23680 /
// 2352000 s, about 10068 µs. The third deadline is therefore 3 × 10068. After
// SetThrottle(std::nullopt) no further wait is recorded.
TEST(Throttle, WritesWaitForTheTimeTheirBytesTakeAtTheChosenSpeed)
{
    velomar::test::TempFolder temp;
    auto clock = std::make_unique<ManualClock>();
    ManualClock& seen = *clock;
    EmulatedDrive drive(temp.Path(), emulated::DiscPreset::BlankCdR80, std::move(clock));
    ASSERT_TRUE(SetWriteParameters(drive, 3, 1, true));
    drive.SetThrottle(2352);  // kB/s: one 2368-byte raw sector takes about a millisecond
    std::int32_t lba = -11634;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SendOut(drive, Write10(lba, 10), Bytes(10 * 2368)).Good());
        lba += 10;
    }
    using std::chrono::microseconds;
    // 23680 bytes at 2352 kB/s = 10068 microseconds each, one after the other.
    ASSERT_EQ(seen.deadlines_.size(), 3u);
    EXPECT_EQ(seen.deadlines_[0], microseconds(10068));
    EXPECT_EQ(seen.deadlines_[2], microseconds(3 * 10068));

    drive.SetThrottle(std::nullopt);
    ASSERT_TRUE(SendOut(drive, Write10(lba, 10), Bytes(10 * 2368)).Good());
    EXPECT_EQ(seen.deadlines_.size(), 3u);
}

// At 1 kB/s the 23680 bytes would take about 23.7 s. The clock instead holds the wait until
// InterruptWaits sets the event, and the write still completes Good. The main thread waits on
// waiting_ first, so the interrupt cannot come before the writer is inside WaitUntil.
TEST(Throttle, AThrottledWaitEndsWhenInterrupted)
{
    velomar::test::TempFolder temp;
    auto clock = std::make_unique<ManualClock>(true);
    ManualClock& seen = *clock;
    EmulatedDrive drive(temp.Path(), emulated::DiscPreset::BlankCdR80, std::move(clock));
    ASSERT_TRUE(SetWriteParameters(drive, 3, 1, true));
    drive.SetThrottle(1);
    transport::ScsiResult result;
    std::jthread writer([&] { result = SendOut(drive, Write10(-11634, 10), Bytes(10 * 2368)); });
    seen.waiting_.Wait();
    drive.InterruptWaits();
    writer.join();
    EXPECT_TRUE(result.Good());
}

}  // namespace
}  // namespace velomar::drive::test
