// Erasing on the image recorder: the elapsed time while the recorder works,
// the refusals a real recorder gives, and the check that the disc is blank.
#include <gtest/gtest.h>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/erase/EraseJob.h"
#include "drive/emulated/Sense.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/recorder/RecorderBench.h"
#include "platform/MessageIds.h"

namespace velomar::burn {
namespace {

using drive::emulated::DiscPreset;
using velomar::test::Opcodes;
using velomar::test::RecorderBench;
using velomar::test::RecordingTarget;

// The 40-minute time limit is kept, but the recorder is polled every millisecond, so the emulated
// recorder's busy answers pass in a moment.
constexpr EraseLimits kQuickPolls{std::chrono::minutes(40), std::chrono::milliseconds(1)};

class Erasing : public ::testing::Test {
protected:
    // Starts from a written CD-RW, so a blank disc at the end shows the erase happened.
    explicit Erasing(DiscPreset preset = DiscPreset::WrittenCdRw) : bench_(preset) {}

    // Runs the job to its end.
    void EraseAndJoin(EraseMethod method, EraseLimits limits = kQuickPolls)
    {
        // Start must report Started before Join is worth calling. The job stays in job_ so the
        // test can read its outcome and failure text after it ends.
        job_ = std::make_unique<EraseJob>(*bench_.transport, method, window_, limits);
        ASSERT_EQ(job_->Start(), EraseStart::Started);
        job_->Join();
    }

    RecorderBench bench_;
    RecordingTarget window_;
    std::unique_ptr<EraseJob> job_;
};

struct MethodCase {
    EraseMethod method;
    // The expected second CDB byte of the BLANK. 0x10 is the immediate bit, and the quick method
    // adds blanking type 1 to it.
    std::uint8_t blankByte1;
};

class EraseMethods : public Erasing, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(EraseMethods, BlanksWithTheImmediateBitAndReportsUntilTheDiscIsBlank)
{
    // The disc must start written, or a blank disc at the end would prove nothing.
    ASSERT_FALSE(drive::mmc::ReadDiscState(*bench_.transport)->blank);
    // Clearing the log puts the job's first command at index 0.
    bench_.drive->ClearLog();
    EraseAndJoin(GetParam().method);
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Erased) << job_->FailureText();

    const std::vector<drive::LoggedCommand> log = bench_.drive->Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].cdb[0], 0x00) << "TEST UNIT READY first";
    EXPECT_EQ(log[1].cdb[0], 0x5A) << "page 05h: is the test-write bit set?";
    EXPECT_EQ(log[2].cdb[0], 0xA1);
    EXPECT_EQ(log[2].cdb[1], GetParam().blankByte1);
    EXPECT_EQ(log.back().cdb[0], 0x51) << "the disc is read back before it is called erased";
    const std::vector<int> ids = window_.Ids();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids.back(), platform::WM_ERASE_DONE);
    EXPECT_TRUE(
        std::all_of(ids.begin(), ids.end() - 1, [](int id) { return id == platform::WM_ERASE_PROGRESS; }));
    // Besides the kBlankingTests busy answers, two messages are counted: the first progress
    // message and the done message.
    EXPECT_EQ(ids.size(), 2u + drive::EmulatedDrive::kBlankingTests)
        << "once at the start, once after each busy answer, then done";
    EXPECT_TRUE(drive::mmc::ReadDiscState(*bench_.transport)->blank);
}

TEST_F(Erasing, TheRecordersProgressGoesWithTheElapsedTime)
{
    EraseAndJoin(EraseMethod::Quick);
    std::vector<std::intptr_t> percents;
    for (const platform::Message& message : window_.Take()) {
        // The lParam of each progress message is its percent. The first carries kNoProgress
        // because no busy answer has come yet.
        if (message.id == platform::WM_ERASE_PROGRESS) {
            percents.push_back(message.lParam);
        }
    }
    // None before the first answer, then 0, 25, 50 and 75 percent from the
    // sense-key-specific bytes of the recorder's NOT READY answers.
    EXPECT_EQ(percents, (std::vector<std::intptr_t>{kNoProgress, 0, 25, 50, 75}));
}

TEST_F(Erasing, AnAnswerThatIsNeitherReadyNorBusyEndsTheEraseWithItsWords)
{
    bool blanked = false;
    // The override sees every command, and std::nullopt lets the emulated recorder answer. Once a
    // BLANK has passed, the latch makes each later TEST UNIT READY fail with sense 04/44/00, an
    // answer that is neither ready nor busy.
    bench_.device->AnswerWith([&](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        blanked = blanked || command.cdb[0] == 0xA1;
        if (!blanked || command.cdb[0] != 0x00) {
            return std::nullopt;
        }
        drive::transport::ScsiResult failed;
        failed.status = drive::transport::ScsiStatus::CheckCondition;
        failed.sense = drive::transport::SenseData::FromDevice(drive::emulated::FixedFormat({0x04, 0x44, 0x00}));
        return failed;
    });
    EraseAndJoin(EraseMethod::Quick);
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED),
              std::vector<std::string>{app::LangFormat(app::kTextDriveProblem,
                                                       {std::string("Internal target failure (04/44/00)")})});
}

TEST_F(Erasing, ARecorderThatRefusesTheFirstQuestionIsNotSentABlank)
{
    // Here the very first TEST UNIT READY fails. Start asks it before returning, so it returns
    // Refused with the sense in words and never sends a BLANK. An answer given by the override
    // does not reach the drive's log.
    bench_.device->AnswerWith([](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (command.cdb[0] != 0x00) {
            return std::nullopt;
        }
        drive::transport::ScsiResult failed;
        failed.status = drive::transport::ScsiStatus::CheckCondition;
        failed.sense = drive::transport::SenseData::FromDevice(drive::emulated::FixedFormat({0x04, 0x44, 0x00}));
        return failed;
    });
    bench_.drive->ClearLog();
    EraseJob job(*bench_.transport, EraseMethod::Quick, window_, kQuickPolls);
    EXPECT_EQ(job.Start(), EraseStart::Refused);
    EXPECT_EQ(job.FailureText(),
              app::LangFormat(app::kTextDriveProblem, {std::string("Internal target failure (04/44/00)")}));
    EXPECT_TRUE(bench_.drive->Log().empty());
}

INSTANTIATE_TEST_SUITE_P(Methods, EraseMethods,
                         ::testing::Values(MethodCase{EraseMethod::Quick, 0x11},
                                           MethodCase{EraseMethod::Full, 0x10}));

// A simulated burn leaves the test-write bit set, and a recorder then only
// simulates the BLANK too: the bit is cleared first, and the disc is erased.
TEST_F(Erasing, AnEraseAfterASimulationIsARealOne)
{
    // Sets the test-write bit in page 05h, as a simulated burn would leave it.
    drive::mmc::WriteParameters simulated;
    simulated.simulate = true;
    ASSERT_TRUE(drive::mmc::SetWriteParameters(*bench_.transport, simulated));
    bench_.drive->ClearLog();
    EraseAndJoin(EraseMethod::Quick);
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Erased) << job_->FailureText();
    const std::vector<std::uint8_t> opcodes = Opcodes(bench_.drive->Log());
    ASSERT_GE(opcodes.size(), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(opcodes.begin(), opcodes.begin() + 5),
              (std::vector<std::uint8_t>{0x00, 0x5A, 0x55, 0x5A, 0xA1}))
        << "page 05h read, sent back without the bit, read again, then BLANK";
    // The recorder now holds a blank CD-RW, so the BLANK was a real one.
    EXPECT_EQ(bench_.drive->HeldDisc(), DiscPreset::BlankCdRw);
}

TEST_F(Erasing, WithoutADiscNothingIsSent)
{
    // Only TEST UNIT READY is sent, Start returns NoDisc at once, and no message reaches the
    // window.
    bench_.drive->RemoveMedium();
    bench_.drive->ClearLog();
    EraseJob job(*bench_.transport, EraseMethod::Quick, window_, kQuickPolls);
    EXPECT_EQ(job.Start(), EraseStart::NoDisc);
    EXPECT_EQ(Opcodes(bench_.drive->Log()), std::vector<std::uint8_t>{0x00});
    EXPECT_TRUE(window_.Ids().empty());
}

class ErasingACdR : public Erasing {
protected:
    // The emulated recorder refuses to blank a blank CD-R.
    ErasingACdR() : Erasing(DiscPreset::BlankCdR80) {}
};

TEST_F(ErasingACdR, ARefusedBlankIsReportedWithTheRecordersReason)
{
    EraseAndJoin(EraseMethod::Quick);
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Failed);
    // The refusal's sense key, code and qualifier are formatted into the text. A refused BLANK
    // posts neither a progress message nor a done message.
    const std::string text =
        app::LangFormat(app::kTextBlankRefused, {std::int64_t{0x05}, std::int64_t{0x30}, std::int64_t{0x05}});
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED), std::vector<std::string>{text});
    EXPECT_NE(text.find("05, code 30, qualifier 05"), std::string::npos) << text;
    EXPECT_EQ(window_.Count(platform::WM_ERASE_DONE), 0u);
    EXPECT_EQ(window_.Count(platform::WM_ERASE_PROGRESS), 0u);
}

TEST_F(Erasing, ABlankThatErasedNothingIsNotCalledDone)
{
    // The BLANK is answered Good without reaching the emulated recorder. The disc stays written,
    // so the read-back after the wait finds it not blank.
    bench_.device->AnswerWith([](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (command.cdb[0] != 0xA1) {
            return std::nullopt;
        }
        drive::transport::ScsiResult accepted;
        accepted.status = drive::transport::ScsiStatus::Good;
        return accepted;
    });
    EraseAndJoin(EraseMethod::Quick);
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED), std::vector<std::string>{app::LangString(app::kTextNotBlankAfterErase)});
    EXPECT_EQ(window_.Count(platform::WM_ERASE_DONE), 0u);
}

TEST_F(Erasing, ABlankFailingWithoutSenseIsReported)
{
    bench_.device->AnswerWith([](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        // A default-constructed result carries no sense data, so the job falls back to its general
        // text.
        return command.cdb[0] == 0xA1 ? std::optional(drive::transport::ScsiResult{}) : std::nullopt;
    });
    EraseAndJoin(EraseMethod::Full);
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED), std::vector<std::string>{app::LangString(app::kTextBlankFailed)});
}

TEST_F(Erasing, ARecorderThatStaysBusyMeetsTheTimeLimit)
{
    bench_.drive->ClearLog();
    job_ =
        std::make_unique<EraseJob>(*bench_.transport, EraseMethod::Full, window_,
                                   EraseLimits{std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
    ASSERT_EQ(job_->Start(), EraseStart::Started);
    job_->Join();
    // The recorder answers busy after the BLANK; a limit of 0 ends the wait
    // at its first busy answer.
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED),
              std::vector<std::string>{app::LangFormat(app::kTextEraseTimeLimit, {std::int64_t{0}})});
    // Two progress messages are counted: the one at the start and the one after the single busy
    // answer.
    EXPECT_EQ(window_.Count(platform::WM_ERASE_PROGRESS), 2u);
}

TEST_F(Erasing, AMediumTakenOutWhileErasingEndsTheWait)
{
    // The BLANK really runs on the emulated recorder, and then the medium is removed. The
    // questions that follow find no disc, so the wait ends with the medium-gone text rather than
    // at the 40-minute limit.
    bench_.device->AnswerWith([&](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (command.cdb[0] == 0xA1) {
            const drive::transport::ScsiResult result = bench_.drive->Execute(command);
            bench_.drive->RemoveMedium();
            return result;
        }
        return std::nullopt;
    });
    EraseAndJoin(EraseMethod::Quick, EraseLimits{std::chrono::minutes(40), std::chrono::seconds(30)});
    EXPECT_EQ(window_.Texts(platform::WM_ERASE_FAILED), std::vector<std::string>{app::LangString(app::kTextMediumGone)});
}

TEST_F(Erasing, StopEndsTheWaitAndSendsNothingMore)
{
    // The recorder is busy after the BLANK, and the next question would come 30 s later.
    job_ = std::make_unique<EraseJob>(*bench_.transport, EraseMethod::Full, window_,
                                      EraseLimits{std::chrono::minutes(40), std::chrono::seconds(30)});
    ASSERT_EQ(job_->Start(), EraseStart::Started);
    // Waiting for the first progress message makes sure the job is in its wait before Stop. Stop
    // must cut the 30-second pause short, or Join would sit it out.
    ASSERT_TRUE(window_.WaitFor(platform::WM_ERASE_PROGRESS));
    job_->Stop();
    job_->Join();
    // A stopped erase posts neither a done message nor a failure.
    EXPECT_EQ(job_->Outcome(), EraseOutcome::Stopped);
    EXPECT_EQ(window_.Count(platform::WM_ERASE_DONE), 0u);
    EXPECT_EQ(window_.Count(platform::WM_ERASE_FAILED), 0u);
}

}  // namespace
}  // namespace velomar::burn
