// The drivers waiting on a recorder: a small buffer that answers long write
// in progress, a recorder that stays busy for good, a recorder that says
// ready while it still closes the disc, and a write error deferred past
// SYNCHRONIZE CACHE. A burn is done only when the disc reads complete with
// the lead-out its tracks give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "DriverFixture.h"
#include "app/Texts.h"
#include "drive/recorder/MmcDriver.h"
#include "drive/recorder/RawDriver.h"
#include "platform/MessageIds.h"

namespace velomar::drive::test {
namespace {

// The image recorder empties its buffer as fast as the speed set: at 1x a
// small buffer would make the test last as long as a real burn at 1x, and
// the host outruns the drive's maximum just as well.
const RecorderOptions kAtTheMaximum{false, false, false, false, 5};

using emulated::DriveProfile;
using namespace std::chrono_literals;

constexpr std::uint8_t kWrite10 = 0x2A;
constexpr std::uint8_t kSynchronizeCache = 0x35;
constexpr std::uint8_t kStartStopUnit = 0x1B;

// The opcodes the recorder answered from the flush on.
std::vector<std::uint8_t> AfterTheFlush(const std::vector<LoggedCommand>& log)
{
    const auto flush = std::find_if(log.begin(), log.end(),
                                    [](const LoggedCommand& command) { return command.cdb[0] == kSynchronizeCache; });
    std::vector<std::uint8_t> opcodes;
    for (auto command = flush; command != log.end(); ++command) {
        opcodes.push_back(command->cdb[0]);
    }
    return opcodes;
}

std::size_t BusyWrites(const std::vector<LoggedCommand>& log)
{
    return static_cast<std::size_t>(std::count_if(log.begin(), log.end(), [](const LoggedCommand& command) {
        return command.cdb[0] == kWrite10 && command.sense == emulated::kLongWriteInProgress;
    }));
}

template <class Driver>
class Waits : public DriverFixture<Driver> {
protected:
    void SetUp() override
    {
        DriverTimings timings;
        timings.readyPoll = 1ms;
        this->driver_.SetTimings(timings);
    }
};

using MmcWaits = Waits<MmcDriver>;
using RawWaits = Waits<RawDriver>;

TEST_F(MmcWaits, ASmallBufferThatFillsUpIsWaitedForAndTheDiscComesOutWhole)
{
    bench_.drive->SetProfile(DriveProfile::SmallBuffer);
    Fill({3000, 1500}, kAtTheMaximum);
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();
    EXPECT_GT(BusyWrites(bench_.drive->Log()), 0u) << "the buffer never filled";
    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(std::filesystem::file_size(image->bin), 4500u * 2352u);
}

TEST_F(RawWaits, ASmallBufferThatFillsUpIsWaitedForInRawModeToo)
{
    bench_.drive->SetProfile(DriveProfile::SmallBuffer);
    Fill({3000}, kAtTheMaximum);
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();
    EXPECT_GT(BusyWrites(bench_.drive->Log()), 0u);
    ASSERT_TRUE(bench_.drive->LastImage().has_value());
}

TEST_F(MmcWaits, ARecorderThatStaysBusyEndsTheWriteAfterTheLimit)
{
    DriverTimings timings;
    timings.busyLimit = 100ms;
    driver_.SetTimings(timings);
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    bench_.drive->ReportLongWrite(1'000'000);
    log_.Take();
    EXPECT_FALSE(driver_.WriteBlocks(Context(), 0, PatternSectors(0, 25)));
    const std::vector<std::string> lines = log_.Texts(platform::WM_LOG_TEXT);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), app::LangFormat(app::kTextDriveStayedBusy, {std::int64_t{0}}));
}

TEST_F(MmcWaits, TheStopEndsTheWaitOnABusyRecorderAtOnce)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    bench_.drive->ReportLongWrite(1'000'000'000);
    std::jthread stopper([&] {
        std::this_thread::sleep_for(50ms);
        stop_.Set();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(driver_.WriteBlocks(Context(), 0, PatternSectors(0, 25)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s) << "not the 200 s limit";
}

TEST_F(MmcWaits, ARecorderThatSaysReadyWhileClosingIsPolledUntilTheDiscReadsComplete)
{
    bench_.drive->SetProfile(DriveProfile::SlowClose);
    Fill({300, 450});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error;
    // Flush, ready, four readings of the disc (three still closing), its
    // table of contents, and only then the tray.
    EXPECT_EQ(AfterTheFlush(bench_.drive->Log()),
              (std::vector<std::uint8_t>{0x35, 0x00, 0x51, 0x51, 0x51, 0x51, 0x43, 0x1E, 0x1B}));
}

TEST_F(RawWaits, ARecorderThatSaysReadyWhileClosingIsPolledInRawModeToo)
{
    bench_.drive->SetProfile(DriveProfile::SlowClose);
    Fill({300, 450});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error;
    const std::vector<std::uint8_t> after = AfterTheFlush(bench_.drive->Log());
    EXPECT_EQ(std::count(after.begin(), after.end(), 0x51), 4);
    EXPECT_EQ(after.back(), kStartStopUnit);
}

TEST_F(MmcWaits, AClosingThatNeverEndsIsAFailureNotASuccess)
{
    DriverTimings timings;
    timings.readyPoll = 1ms;
    timings.closingLimit = 30ms;
    driver_.SetTimings(timings);
    emulated::DriveTraits traits;
    traits.closingDiscReads = 1'000'000;
    bench_.drive->SetTraits(traits);
    Fill({300});
    std::string error;
    EXPECT_FALSE(BurnAll(error));
    EXPECT_EQ(error, app::LangFormat(app::kTextDiscNotClosed, {std::int64_t{0}}));
    EXPECT_NE(bench_.drive->Log().back().cdb[0], kStartStopUnit) << "the tray stays shut";
}

TEST_F(MmcWaits, ADeferredWriteErrorAfterTheFlushFailsTheBurnWithTheRecordersWords)
{
    bench_.drive->SetProfile(DriveProfile::DeferredError);
    Fill({300});
    std::string error;
    EXPECT_FALSE(BurnAll(error));
    EXPECT_EQ(error, app::LangFormat(app::kTextErrorAfterWriting, {std::string("Write error (03/0C/00)")}));
    EXPECT_EQ(AfterTheFlush(bench_.drive->Log()), (std::vector<std::uint8_t>{0x35, 0x00}));
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

TEST_F(RawWaits, ADeferredWriteErrorFailsARawBurnToo)
{
    bench_.drive->SetProfile(DriveProfile::DeferredError);
    Fill({300});
    std::string error;
    EXPECT_FALSE(BurnAll(error));
    EXPECT_EQ(error, app::LangFormat(app::kTextErrorAfterWriting, {std::string("Write error (03/0C/00)")}));
}

TEST_F(MmcWaits, ASimulationIsNotAskedForAClosedDisc)
{
    Fill({300});
    driver_.SetOptions(RecorderOptions{true});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error;
    const std::vector<std::uint8_t> after = AfterTheFlush(bench_.drive->Log());
    EXPECT_EQ(std::count(after.begin(), after.end(), 0x51), 0);
}

}  // namespace
}  // namespace velomar::drive::test
