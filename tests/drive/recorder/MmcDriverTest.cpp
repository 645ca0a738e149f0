// The cue-sheet driver against the image recorder: the commands of each
// step, the disc it leaves, and what it does when the recorder refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "DriverFixture.h"
#include "app/Texts.h"
#include "drive/recorder/MmcDriver.h"
#include "platform/MessageIds.h"

namespace velomar::drive::test {
namespace {

using velomar::test::Opcodes;
using velomar::test::WriteBlocks;
using velomar::test::WriteLba;

constexpr std::int32_t kLeadInLba = -11634;  // the blank disc's lead-in starts at 97:26:66
// 11634 − 150 = 11484: the lead-in runs from its start up to the pre-gap at LBA −150.
constexpr std::int32_t kLeadInSectors = 11484;

transport::ScsiResult CheckCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    // The additional length is 6 because the sense is 14 bytes, 8 of them before that count.
    const std::array<std::uint8_t, 14> sense{0x70, 0, key, 0, 0, 0, 0, 6, 0, 0, 0, 0, code, qualifier};
    transport::ScsiResult result;
    result.status = transport::ScsiStatus::CheckCondition;
    result.sense = transport::SenseData::FromDevice(sense);
    return result;
}

class MmcSteps : public DriverFixture<MmcDriver> {};

// Each of the four combinations changes which commands are sent around the program area.
struct SequenceCase {
    bool simulate;
    bool cdText;
};

class MmcSequence : public MmcSteps, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(MmcSequence, EveryStepSendsItsCommandsInOrder)
{
    const SequenceCase& c = GetParam();
    Fill({300, 450}, RecorderOptions{c.simulate, false, false, c.cdText, 4});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << bench_.drive->LastProblem();

    const std::vector<LoggedCommand> log = bench_.drive->Log();
    // A simulation first asks whether the recorder simulates (feature
    // 002Eh), and reads page 05h back after MODE SELECT; the speed set is
    // read back from page 2Ah.
    std::vector<std::uint8_t> expected;
    if (c.simulate) {
        // GET CONFIGURATION comes first only in a simulation.
        expected.push_back(0x46);
    }
    expected.insert(expected.end(), {0xBB, 0x5A, 0x51, 0x5A, 0x55});
    // After MODE SELECT, a simulation reads the page back with MODE SENSE, while a real burn sends
    // 54h instead.
    expected.push_back(c.simulate ? 0x5A : 0x54);
    expected.insert(expected.end(), {0x52, 0x5D});
    // (11484 + 265) / 266 = 44 lead-in writes: 43 of 266 sectors and one of 46.
    const std::size_t leadInWrites = c.cdText ? (kLeadInSectors + 265) / 266 : 0;
    // The pre-gap is 150 / 10 = 15 writes of 10 sectors. The program is 750 / 25 = 30 writes, the
    // size WriteProgram uses.
    expected.insert(expected.end(), leadInWrites + 15 + 750 / 25, 0x2A);
    expected.insert(expected.end(), {0x00, 0x35, 0x00});
    if (!c.simulate) {
        expected.insert(expected.end(), {0x51, 0x43});  // the disc reads complete, with its lead-out
    }
    expected.insert(expected.end(), {0x1E, 0x1B});
    // A simulation closes the tray again after the eject.
    if (c.simulate) {
        expected.push_back(0x1B);
    }
    EXPECT_EQ(Opcodes(log), expected);

    // Speed index 4 is 12x; the pre-gap follows the lead-in without a gap.
    const LoggedCommand& speed = log[c.simulate ? 1 : 0];
    EXPECT_EQ(speed.cdb[4] << 8 | speed.cdb[5], 2124);
    // Eight commands precede the first WRITE in a real burn, nine in a simulation.
    std::size_t write = c.simulate ? 9 : 8;
    if (c.cdText) {
        EXPECT_EQ(WriteLba(log[write]), kLeadInLba);
        // Lead-in writes carry 96 bytes per sector, so 266 × 96 bytes, against 2352 for audio.
        EXPECT_EQ(log[write].dataLength, 266u * 96u);
        write += leadInWrites;
    }
    for (std::int32_t lba = -150; lba < 0; lba += 10, ++write) {
        EXPECT_EQ(WriteLba(log[write]), lba);
        EXPECT_EQ(WriteBlocks(log[write]), 10);
        // 10 sectors × 2352 bytes = 23520.
        EXPECT_EQ(log[write].dataLength, 23520u);
    }
    EXPECT_EQ(WriteLba(log[write]), 0);
    // START STOP UNIT byte 4 = 02h ejects; in a simulation the eject is second to last.
    EXPECT_EQ(log[log.size() - (c.simulate ? 2 : 1)].cdb[4], 0x02) << "eject";
    if (c.simulate) {
        EXPECT_EQ(log.back().cdb[4], 0x03) << "load";
    }

    const auto image = bench_.drive->LastImage();
    EXPECT_EQ(image.has_value(), !c.simulate) << "a test write leaves the disc blank";
    if (image) {
        EXPECT_EQ(std::filesystem::file_size(image->bin), 750u * 2352u);
        EXPECT_EQ(image->cdText.empty(), !c.cdText);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, MmcSequence,
                         ::testing::Values(SequenceCase{false, false}, SequenceCase{false, true},
                                           SequenceCase{true, false}, SequenceCase{true, true}));

TEST_F(MmcSteps, PrepareAndFinishTellTheWindowWhatTheyDo)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error;
    EXPECT_EQ(window_.Ids(), (std::vector<int>{platform::WM_PLEASE_WAIT, platform::WM_PLEASE_WAIT,
                                               platform::WM_FLUSHING, platform::WM_FINISH_PROGRESS}));
    const std::vector<platform::Message> messages = window_.Take();
    // The final FINISH_PROGRESS message carries wParam 1000 and lParam 1.
    EXPECT_EQ(messages.back().wParam, 1000);
    EXPECT_EQ(messages.back().lParam, 1);
}

// burnSpeed is the index set, speedField the write speed expected in the command, and storedBack
// the index the options hold afterward.
struct SpeedCase {
    int burnSpeed;
    int speedField;
    int storedBack;
};

class MmcSpeed : public MmcSteps, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MmcSpeed, BurnSpeedSelectsTheWriteSpeed)
{
    Fill({300}, RecorderOptions{false, false, false, false, GetParam().burnSpeed});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    // SET CD SPEED is the first command of Prepare.
    const LoggedCommand speed = bench_.drive->Log().front();
    ASSERT_EQ(speed.cdb[0], 0xBB);
    EXPECT_EQ(speed.cdb[2] << 8 | speed.cdb[3], 0xFFFF) << "read speed: maximum";
    EXPECT_EQ(speed.cdb[4] << 8 | speed.cdb[5], GetParam().speedField);
    EXPECT_EQ(driver_.Options().burnSpeed, GetParam().storedBack);
}

// Indexes 0 to 5 map to 177, 354, 708, 1416, 2124 and FFFFh. The out-of-range 6 and −1 fall back
// to 177 and store 0.
INSTANTIATE_TEST_SUITE_P(Table, MmcSpeed,
                         ::testing::Values(SpeedCase{0, 177, 0}, SpeedCase{1, 354, 1}, SpeedCase{2, 708, 2},
                                           SpeedCase{3, 1416, 3}, SpeedCase{4, 2124, 4},
                                           SpeedCase{5, 0xFFFF, 5}, SpeedCase{6, 177, 0},
                                           SpeedCase{-1, 177, 0}));

struct RefusalCase {
    std::uint8_t opcode;
    std::optional<app::TextId> message;  // none: the failure has no text of its own
    bool inStart;
};

class MmcRefusal : public MmcSteps, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MmcRefusal, ARefusedCommandFailsItsStepWithItsText)
{
    const RefusalCase& c = GetParam();
    // CD-Text is on, so writes into the lead-in may legally come before any refusal in Start.
    Fill({300}, RecorderOptions{false, false, false, true, 0});
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] == c.opcode) {
            // Only the case's opcode is refused with 05/26/00; the rest get the recorder's
            // answers.
            return CheckCondition(0x05, 0x26, 0x00);
        }
        return std::nullopt;
    });
    std::string error;
    bool prepared = driver_.Prepare(Context(), error);
    if (c.inStart) {
        ASSERT_TRUE(prepared) << error;
        EXPECT_FALSE(driver_.Start(Context(), error));
    } else {
        EXPECT_FALSE(prepared);
    }
    // A refused READ DISC INFORMATION fails Prepare with an empty error.
    EXPECT_EQ(error, c.message ? app::LangString(*c.message) : std::string());
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LoggedCommand& command) {
        // Writes below −150 belong to the lead-in and are not counted.
        return command.cdb[0] == 0x2A && WriteLba(command) >= -150;
    })) << "nothing of the pre-gap or the program is written";
}

INSTANTIATE_TEST_SUITE_P(Steps, MmcRefusal,
                         ::testing::Values(RefusalCase{0xBB, app::kTextSpeedError, false},           // SET CD SPEED
                                           RefusalCase{0x51, std::nullopt, false},                // READ DISC INFORMATION
                                           RefusalCase{0x55, app::kTextWriteParameterError, true},  // MODE SELECT
                                           RefusalCase{0x5D, app::kTextCueSheetError, true}));      // SEND CUE SHEET

TEST_F(MmcSteps, ARefusedCueSheetLeavesItsSenseLineInTheLog)
{
    Fill({300});
    bench_.device->AnswerWith([](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        return command.cdb[0] == 0x5D ? std::optional(CheckCondition(0x05, 0x26, 0x00)) : std::nullopt;
    });
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    // The lines from Prepare are taken away so that only Start's lines remain.
    log_.Take();
    EXPECT_FALSE(driver_.Start(Context(), error));
    // The first line is the raw sense numbers and the second is their words.
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{"Error: sense key = 05,sense code = 26,qual_code = 00\r\n",
                                        "Invalid field in parameter list (05/26/00)"}));
}

TEST_F(MmcSteps, ACueSheetTheRecorderWasTooBusyToTakeIsSentAgain)
{
    Fill({300});
    bool answered = false;
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] == 0x5D && !answered) {
            answered = true;
            // The first cue sheet gets 02/04/08 from the hook; the driver must send it again.
            return CheckCondition(0x02, 0x04, 0x08);
        }
        return std::nullopt;
    });
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    EXPECT_TRUE(driver_.Start(Context(), error)) << error;
    EXPECT_TRUE(answered);
    const std::vector<std::uint8_t> opcodes = Opcodes(bench_.drive->Log());
    // Answers given by the hook never reach the drive log, so only the resent cue sheet is
    // counted.
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0x5D), 1) << "the busy answer came from the test";
}

TEST_F(MmcSteps, WritesWaitOutALongWriteInProgressAndGoOn)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    bench_.drive->ClearLog();
    // The next four WRITEs are answered busy before one goes through.
    bench_.drive->ReportLongWrite(4);
    ASSERT_TRUE(WriteProgram());
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    // 300 / 25 = 12 WRITEs plus 4 busy answers gives 16. The first five entries are the one WRITE
    // at LBA 0 sent again.
    ASSERT_EQ(log.size(), 12u + 4u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(WriteLba(log[i]), 0) << "the same WRITE again";
    }
    EXPECT_TRUE(driver_.Finish(Context(), error)) << error;
    EXPECT_TRUE(bench_.drive->LastImage().has_value());
}

TEST_F(MmcSteps, AStopEndsTheWaitOnALongWriteInProgress)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    int answers = 0;
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] != 0x2A) {
            return std::nullopt;
        }
        // The stop is set on the third answer. Exactly three answers shows the stop is checked
        // before the WRITE is sent again.
        if (++answers == 3) {
            stop_.Set();
        }
        return CheckCondition(0x02, 0x04, 0x08);
    });
    EXPECT_FALSE(driver_.WriteBlocks(Context(), 0, PatternSectors(0, 25)));
    EXPECT_EQ(answers, 3);
}

TEST_F(MmcSteps, AnotherRefusedWriteFailsAndLogsItsSense)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    log_.Take();
    // The failure is set after Start, so only the program writes meet it.
    bench_.drive->FailWrite(2, emulated::kWriteError);
    EXPECT_FALSE(WriteProgram());
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{"Error: sense key = 03,sense code = 0c,qual_code = 00\r\n",
                                        "Write error (03/0C/00)"}));
}

TEST_F(MmcSteps, AFlushTheRecorderRefusesFailsFinish)
{
    Fill({300, 300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    // WriteProgram(300) also sets the end LBA to 300, half of the 600 sectors the tracks give.
    ASSERT_TRUE(WriteProgram(300)) << "only the first track";
    log_.Take();
    EXPECT_FALSE(driver_.Finish(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextCloseError));
    EXPECT_EQ(log_.Count(platform::WM_LOG_TEXT), 2u) << "the recorder's sense line, and its words";
    // Finish fails before any finish progress reaches the window, and no image is made.
    EXPECT_EQ(window_.Count(platform::WM_FINISH_PROGRESS), 0u);
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

TEST_F(MmcSteps, ALongWriteInProgressOnTheFlushIsWaitedOut)
{
    Fill({300});
    int answers = 0;
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        // The flush is answered 02/04/07 three times; the fourth flush reaches the recorder.
        if (command.cdb[0] == 0x35 && answers < 3) {
            ++answers;
            return CheckCondition(0x02, 0x04, 0x07);
        }
        return std::nullopt;
    });
    std::string error;
    EXPECT_TRUE(BurnAll(error)) << error;
    EXPECT_EQ(answers, 3);
    EXPECT_TRUE(bench_.drive->LastImage().has_value());
}

TEST_F(MmcSteps, FinishWaitsWhileTheRecorderIsNotReady)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    ASSERT_TRUE(WriteProgram());
    bench_.drive->ClearLog();
    // Two not-ready answers, then a ready one, give the three TEST UNIT READY commands before the
    // flush.
    bench_.drive->ReportNotReady(2);
    EXPECT_TRUE(driver_.Finish(Context(), error)) << error;
    // Ready before the flush, and again after it, and the disc read
    // complete, before the tray moves.
    EXPECT_EQ(Opcodes(bench_.drive->Log()),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x35, 0x00, 0x51, 0x43, 0x1E, 0x1B}));
}

TEST_F(MmcSteps, AStopEndsTheWaitForReadiness)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    ASSERT_TRUE(WriteProgram());
    bench_.drive->ReportNotReady(1000000);
    // With the stop already set and the recorder never ready, Finish fails and leaves the error
    // text empty.
    stop_.Set();
    EXPECT_FALSE(driver_.Finish(Context(), error));
    EXPECT_EQ(error, "");
}

TEST_F(MmcSteps, AMediumTakenOutBeforeFinishFailsAtOnce)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    ASSERT_TRUE(WriteProgram());
    // With the medium gone, Finish fails at once with its own text.
    bench_.drive->RemoveMedium();
    EXPECT_FALSE(driver_.Finish(Context(), error));
    EXPECT_EQ(error, app::LangString(app::kTextMediumGone));
}

TEST_F(MmcSteps, CdTextTooLongForOneBlockIsShortenedWithALogLine)
{
    // 99 tracks, each with a 200-character title and performer, give more text than the packs can
    // hold.
    std::vector<std::int32_t> lengths(99, 300);
    Fill(lengths, RecorderOptions{false, false, false, true, 0});
    std::vector<RecorderTrack> tracks = driver_.Tracks();
    for (RecorderTrack& track : tracks) {
        track.title = std::string(200, 'T');
        track.performer = std::string(200, 'P');
    }
    driver_.SetTracks(tracks);
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    ASSERT_TRUE(driver_.CdTextBlocks().has_value());
    EXPECT_TRUE(driver_.CdTextBlocks()->shortened);
    // The shortened text fits in at most 256 packs.
    EXPECT_LE(driver_.CdTextBlocks()->packs.size(), 256u);
    const std::vector<std::string> lines = log_.Texts(platform::WM_LOG_TEXT);
    ASSERT_EQ(lines.size(), 2u) << "the speed written at, and the texts shortened";
    EXPECT_EQ(lines[1], app::LangFormat(app::kTextCdTextShortened, {std::int64_t(driver_.CdTextBlocks()->longestText)}));
}

TEST_F(MmcSteps, WithoutCdTextNoLeadInIsWrittenAndNoTextIsEncoded)
{
    Fill({300}, RecorderOptions{false, false, false, false, 0});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    EXPECT_FALSE(driver_.CdTextBlocks().has_value());
    ASSERT_TRUE(driver_.Start(Context(), error));
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LoggedCommand& command) {
        // An LBA below −150 lies in the lead-in, so any such write would be CD-Text.
        return command.cdb[0] == 0x2A && WriteLba(command) < -150;
    }));
}

}  // namespace
}  // namespace velomar::drive::test
