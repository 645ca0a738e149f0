// The single behaviours of real recorders the image recorder takes on: a
// small buffer that answers long write in progress when full, a write error
// deferred past SYNCHRONIZE CACHE, a drive that says ready while it still
// closes the disc, the unit attention and spin-up after a medium change, the
// progress of a running BLANK, and discs that are neither blank nor
// complete.
#include <gtest/gtest.h>

#include "BurnFixture.h"
#include "HandClock.h"
#include "drive/emulated/Bytes.h"
#include "drive/emulated/WriteClock.h"

namespace velomar::drive::test {
namespace {

using emulated::DiscPreset;
using emulated::DriveProfile;

// Drives an EmulatedDrive through single-recorder quirks by sending raw MMC command blocks and
// checking the status, sense key, additional sense code and qualifier of each reply. The SaoBurn
// tests let the fixture run a whole cue-sheet burn and then look at what follows it. The other
// tests build a drive in a temporary folder, some with a HandClock whose time point the test moves
// by hand. Disc state is read back as byte 2 of READ DISC INFORMATION: bits 0–1 hold the disc's
// state, bits 2–3 the last session's state, and bit 4 the erasable flag.
constexpr std::size_t kRawSector = 2368;
constexpr std::int32_t kFirstRawLba = -11634;

const Bytes kTestUnitReady = Cdb({0x00, 0, 0, 0, 0, 0});
const Bytes kReadDiscInformation = Cdb({0x51, 0, 0, 0, 0, 0, 0, 0, 34, 0});

// Sends READ DISC INFORMATION with 34 bytes allocated and returns byte 2. A failed command is only
// flagged, so the caller still gets whatever the zeroed reply holds.
std::uint8_t DiscStatusByte(EmulatedDrive& drive)
{
    Bytes reply(34);
    EXPECT_TRUE(SendIn(drive, kReadDiscInformation, reply).Good());
    return reply[2];
}

TEST(SmallBuffer, AnswersLongWriteInProgressWhenFullAndTakesTheWriteOnceTheLaserMadeRoom)
{
    velomar::test::TempFolder temp;
    emulated::WriteClock::TimePoint now{};
    EmulatedDrive drive(temp.Path(), DiscPreset::BlankCdR80, std::make_unique<HandClock>(now));
    drive.SetProfile(DriveProfile::SmallBuffer);
    ASSERT_TRUE(SetWriteParameters(drive, 3, 1, false));
    Bytes capacity(12);
    ASSERT_TRUE(SendIn(drive, Cdb({0x5C, 0, 0, 0, 0, 0, 0, 0, 12, 0}), capacity).Good());
    // Bytes 4–7 of the READ BUFFER CAPACITY reply give the buffer length, which the SmallBuffer
    // profile sets to 512 KiB.
    EXPECT_EQ(emulated::ReadBig(capacity, 4, 4), 512u * 1024);

    // 11 writes of 20 sectors (520 960 bytes) fit 512 KB; the 12th does not.
    std::int32_t lba = kFirstRawLba;
    // Each write is 20 × 2368 = 47 360 bytes. The clock never moves in this loop, so nothing
    // drains between writes.
    for (int write = 0; write < 11; ++write, lba += 20) {
        ASSERT_TRUE(SendOut(drive, Write10(lba, 20), Bytes(20 * kRawSector)).Good()) << write;
    }
    const transport::ScsiResult busy = SendOut(drive, Write10(lba, 20), Bytes(20 * kRawSector));
    ASSERT_EQ(busy.status, transport::ScsiStatus::CheckCondition);
    EXPECT_TRUE(busy.sense.IsLongWriteInProgress());
    // Qualifier 0x08 under code 0x04 is long write in progress.
    EXPECT_EQ(busy.sense.Qualifier(), 0x08);
    // The busy WRITE was not taken: the same address goes through once
    // 7056 kB/s have burnt room for it.
    now += std::chrono::milliseconds(7);
    // The 12th write would bring the buffer to 568 320 bytes, 44 032 more than 524 288. Seven
    // milliseconds drain 49 392 bytes, which is enough; six would drain only 42 336.
    EXPECT_TRUE(SendOut(drive, Write10(lba, 20), Bytes(20 * kRawSector)).Good());
}

// After a burn whose SYNCHRONIZE CACHE succeeded, the next command gets the write error that the
// DeferredError profile held back, and nothing of the burn is kept.
TEST_F(SaoBurn, DeferredErrorIsReportedAfterTheFlushAndLeavesTheSessionOpen)
{
    drive_->SetProfile(DriveProfile::DeferredError);
    BurnAll();
    const transport::ScsiResult first = Send(*drive_, kTestUnitReady);
    ASSERT_EQ(first.status, transport::ScsiStatus::CheckCondition);
    // Response code 0x71 marks deferred sense in fixed format; key 3 with code 0x0C is a medium
    // write error.
    EXPECT_EQ(first.sense.bytes[0], 0x71) << "a deferred error";
    EXPECT_EQ(first.sense.Key(), 0x03);
    EXPECT_EQ(first.sense.Code(), 0x0C);
    EXPECT_TRUE(Send(*drive_, kTestUnitReady).Good()) << "reported once";
    // 0x05 is an incomplete last session (0x04) plus an incomplete disc (0x01).
    EXPECT_EQ(DiscStatusByte(*drive_) & 0x0F, 0x05) << "last session and disc incomplete";
    EXPECT_FALSE(drive_->LastImage().has_value());
    EXPECT_TRUE(FilesEndingIn(".cue").empty());
    EXPECT_TRUE(FilesEndingIn(".bin").empty());
}

TEST_F(SaoBurn, DeferredErrorSparesASimulation)
{
    drive_->SetProfile(DriveProfile::DeferredError);
    BurnAll(true);
    EXPECT_TRUE(Send(*drive_, kTestUnitReady).Good());
    // A test write records nothing, so session and disc both read empty (0x00) and no error is
    // waiting.
    EXPECT_EQ(DiscStatusByte(*drive_) & 0x0F, 0x00);
}

TEST_F(SaoBurn, SlowCloseSaysReadyWhileTheDiscStillReadsIncomplete)
{
    drive_->SetProfile(DriveProfile::SlowClose);
    BurnAll();
    EXPECT_TRUE(Send(*drive_, kTestUnitReady).Good());
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(DiscStatusByte(*drive_) & 0x0F, 0x05) << poll;
    }
    // 0x0E is a complete session (0x0C) with a complete disc (0x02). The fourth read is the first
    // to see it.
    EXPECT_EQ(DiscStatusByte(*drive_) & 0x0F, 0x0E);
    ASSERT_TRUE(drive_->LastImage().has_value());
}

// With the SpinUp profile a fresh drive first raises unit attention 06/28 for the medium change.
// It then answers not ready, becoming ready (02/04/01) to three commands before it serves them.
TEST(SpinUp, ReportsTheMediumChangeThenBecomesReady)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path());
    drive.SetProfile(DriveProfile::SpinUp);
    Bytes inquiry(36);
    EXPECT_TRUE(SendIn(drive, Cdb({0x12, 0, 0, 0, 36, 0}), inquiry).Good()) << "INQUIRY is never held up";
    const transport::ScsiResult attention = Send(drive, kTestUnitReady);
    EXPECT_EQ(attention.sense.Key(), 0x06);
    EXPECT_EQ(attention.sense.Code(), 0x28);
    Bytes reply(34);
    const transport::ScsiResult spinning = SendIn(drive, kReadDiscInformation, reply);
    EXPECT_EQ(spinning.sense.Key(), 0x02);
    EXPECT_EQ(spinning.sense.Code(), 0x04);
    EXPECT_EQ(spinning.sense.Qualifier(), 0x01);
    for (int test = 0; test < 2; ++test) {
        EXPECT_EQ(Send(drive, kTestUnitReady).sense.Qualifier(), 0x01) << test;
    }
    EXPECT_TRUE(Send(drive, kTestUnitReady).Good());
    EXPECT_TRUE(SendIn(drive, kReadDiscInformation, reply).Good());

    // Putting in another disc raises the medium-change attention again.
    drive.InsertBlankDisc(DiscPreset::BlankCdRw);
    EXPECT_EQ(Send(drive, kTestUnitReady).sense.Code(), 0x28) << "every change is reported";
}

TEST(BlankProgress, ARunningBlankTellsHowFarItHasComeInItsSense)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path(), DiscPreset::WrittenCdRw);
    // BLANK with byte 1 set to 0x11 sets the Immed bit and blanking type 1 (minimal). The command
    // therefore returns at once and the blank runs on while TEST UNIT READY polls it.
    ASSERT_TRUE(Send(drive, Cdb({0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})).Good());
    int previous = -1;
    // Each poll answers not ready, operation in progress (02/04/07) with a progress indication
    // that must rise strictly. Starting previous at -1 lets a first value of 0 pass.
    for (unsigned test = 0; test < EmulatedDrive::kBlankingTests; ++test) {
        const transport::ScsiResult busy = Send(drive, kTestUnitReady);
        ASSERT_EQ(busy.status, transport::ScsiStatus::CheckCondition);
        EXPECT_EQ(busy.sense.Key(), 0x02);
        EXPECT_EQ(busy.sense.Code(), 0x04);
        EXPECT_EQ(busy.sense.Qualifier(), 0x07);
        const std::optional<std::uint16_t> progress = busy.sense.Progress();
        ASSERT_TRUE(progress.has_value()) << test;
        EXPECT_GT(int{*progress}, previous);
        previous = *progress;
    }
    EXPECT_TRUE(Send(drive, kTestUnitReady).Good());
    // 0x10 is the erasable bit with an empty session on an empty disc.
    EXPECT_EQ(DiscStatusByte(drive), 0x10) << "erasable and blank";
}

// One disc preset, the disc status byte it must report, and whether READ TOC succeeds on it.
struct MediaCase {
    const char* name;
    DiscPreset preset;
    std::uint8_t discStatus;  // byte 2 of READ DISC INFORMATION
    bool tocReadable;
};

class MediaStates : public ::testing::TestWithParam<MediaCase> {};

TEST_P(MediaStates, ReportTheirSessionAndRefuseABurn)
{
    const MediaCase& c = GetParam();
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path(), c.preset);
    EXPECT_EQ(DiscStatusByte(drive), c.discStatus);
    Bytes toc(804);
    EXPECT_EQ(SendIn(drive, ReadToc(false), toc).Good(), c.tocReadable);
    ASSERT_TRUE(SetWriteParameters(drive, 2, 0, false));
    // A well-formed one-track sheet: lead-in, track 1 with INDEX 00 and INDEX 01, then the
    // lead-out.
    const Bytes sheet = CueSheetBytes({{0x01, 0x00, 0, 0x01, 0}, {0x01, 0x01, 0, 0x00, 0},
                                       {0x01, 0x01, 1, 0x00, 150}, {0x01, 0xAA, 1, 0x01, 450}});
    const transport::ScsiResult refused = SendOut(drive, SendCueSheet(sheet.size()), sheet);
    // Key 5 with code 0x30 reports an incompatible medium.
    EXPECT_EQ(refused.sense.Key(), 0x05);
    EXPECT_EQ(refused.sense.Code(), 0x30);
}

// 0x01 is an empty session on an incomplete disc; 0x05 adds an incomplete last session; 0x15 adds
// the erasable bit to that.
INSTANTIATE_TEST_SUITE_P(Discs, MediaStates,
                         ::testing::Values(MediaCase{"Appendable", DiscPreset::AppendableCdR, 0x01, true},
                                           MediaCase{"AbortedCdR", DiscPreset::AbortedCdR, 0x05, false},
                                           MediaCase{"AbortedCdRw", DiscPreset::AbortedCdRw, 0x15, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MediaStates, AnAbortedCdRwIsBlankAfterErasing)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp.Path(), DiscPreset::AbortedCdRw);
    // BLANK type 1 without Immed, so the erase is finished when the command returns and the status
    // can be read straight away.
    ASSERT_TRUE(Send(drive, Cdb({0xA1, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})).Good());
    EXPECT_EQ(DiscStatusByte(drive), 0x10);
    EXPECT_EQ(drive.HeldDisc(), DiscPreset::BlankCdRw);
}

}  // namespace
}  // namespace velomar::drive::test
