// A burn job meeting faults: refused WRITEs, a busy recorder, a medium
// pulled out, producers that fail, and cancels at every stage. Each ends
// with every thread joined and the window told exactly what happened.
#include <gtest/gtest.h>

#include "JobBench.h"
#include "app/Texts.h"

namespace velomar::burn::test {
namespace {

using velomar::test::WriteLba;

// With CD-Text on, a burn of one 300-sector track sends 44 lead-in WRITEs,
// 15 pre-gap WRITEs and 12 data WRITEs.
constexpr std::uint64_t kLeadInWrites = 44;
// 15 WRITEs of 10 sectors each span the pre-gap from LBA -150 to 0.
constexpr std::uint64_t kPreGapWrites = 15;
// The 300 data sectors go in 25-sector WRITEs, which makes 12.
constexpr std::uint64_t kDataWrites = 12;

// The parameter numbers the WRITE that fails. The chosen values are the first and last WRITE of
// each stage.
class RefusedWrites : public JobBench, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(RefusedWrites, AWriteRefusedAnywhereEndsWithMessage115AndNoImage)
{
    MakeJob({{300 * kSectorBytes, 4}}, BurnOptions{.writeCdText = true});
    // kWriteError answers that WRITE with the sense that appears below in words as 03/0C/00.
    bench_.drive->FailWrite(GetParam(), drive::emulated::kWriteError);
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR),
              std::vector<std::string>{app::LangString(app::kTextWriteError) + " Write error (03/0C/00)"});
    EXPECT_EQ(window_.Count(platform::WM_BURN_DONE), 0u);
    // A failed burn leaves no image, and the producer thread has been joined by the time Join
    // returns.
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
    EXPECT_TRUE(producerEnded_) << "the producer was joined too";
    // The lead-in form is logged once the CD-Text lead-in is written.
    EXPECT_EQ(log_.Count(platform::WM_LOG_TEXT), GetParam() > kLeadInWrites ? 5u : 4u)
        << "the start line, the speed written at, the lead-in form and the recorder's sense, raw and in words";
}

// 1 and 44 bound the lead-in, 45 and 59 the pre-gap, and 60 and 71 the data.
INSTANTIATE_TEST_SUITE_P(AtEveryStage, RefusedWrites,
                         ::testing::Values(1, kLeadInWrites, kLeadInWrites + 1, kLeadInWrites + kPreGapWrites,
                                           kLeadInWrites + kPreGapWrites + 1,
                                           kLeadInWrites + kPreGapWrites + kDataWrites));

TEST_F(JobBench, ALongWriteInProgressOverManyCommandsIsWaitedOut)
{
    bool reported = false;
    // The `reported` latch makes the long-write report happen once, at the WRITE to LBA 100. The
    // burn must still succeed with the image intact.
    bench_.device->AnswerWith([&](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (!reported && command.cdb[0] == 0x2A && WriteLba(command.cdb) == 100) {
            reported = true;
            bench_.drive->ReportLongWrite(12);
        }
        return std::nullopt;
    });
    MakeJob({{300 * kSectorBytes, 4}});
    BurnAndJoin();
    EXPECT_TRUE(reported);
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
}

TEST_F(JobBench, AMediumTakenOutMidBurnFailsCleanly)
{
    bench_.device->AnswerWith([&](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        // The medium goes at the WRITE to LBA 150, halfway through the track's 300 sectors. The
        // error text carries the recorder's sense in words.
        if (command.cdb[0] == 0x2A && WriteLba(command.cdb) == 150) {
            bench_.drive->RemoveMedium();
        }
        return std::nullopt;
    });
    MakeJob({{300 * kSectorBytes, 4}});
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR),
              std::vector<std::string>{app::LangString(app::kTextWriteError) + " Medium not present (02/3A/00)"});
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

TEST_F(JobBench, AProducerErrorReachesTheWindowOnceWithItsText)
{
    AudioWorkers workers;
    // The producer posts its own error and raises the stop event. The job must not add a second
    // text to the one already posted.
    workers.producer = [](BurnJob& job, platform::MessageTarget& messages) {
        platform::Message message;
        message.id = platform::WM_PRODUCER_ERROR;
        message.text = "File read error while decoding. (File: /music/broken.mp3)";
        messages.Post(std::move(message));
        job.StopEvent().Set();
        return -1;
    };
    MakeJobWith({BurnTrack{"T", "P", "/music/broken.mp3", 300 * kSectorBytes}}, {}, std::move(workers));
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR),
              std::vector<std::string>{"File read error while decoding. (File: /music/broken.mp3)"});
}

TEST_F(JobBench, AProducerThatOnlyLogsItsErrorStillFailsTheBurnWithThatText)
{
    AudioWorkers workers;
    // Here the producer only logs its line, with lParam 1, and stops. The job takes that line as
    // the burn's error text, and the log still keeps one copy of it.
    workers.producer = [](BurnJob& job, platform::MessageTarget& messages) {
        platform::Message line;
        line.id = platform::WM_LOG_TEXT;
        line.lParam = 1;
        line.text = "Can't open file /music/gone.wav.";
        messages.Post(std::move(line));
        job.StopEvent().Set();
        return -1;
    };
    MakeJobWith({BurnTrack{"T", "P", "/music/gone.wav", 300 * kSectorBytes}}, {}, std::move(workers));
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR),
              std::vector<std::string>{"Can't open file /music/gone.wav."});
    const std::vector<std::string> lines = log_.Texts(platform::WM_LOG_TEXT);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Can't open file /music/gone.wav."), 1)
        << "the line still reaches the log window";
}

TEST_F(JobBench, AStopNobodyExplainsIsAFailureInTheProgramsWords)
{
    AudioWorkers workers;
    // A stop with neither an error nor a log line gets the program's own text.
    workers.producer = [](BurnJob& job, platform::MessageTarget&) {
        job.StopEvent().Set();
        return -1;
    };
    MakeJobWith({BurnTrack{"T", "P", "a.wav", 300 * kSectorBytes}}, {}, std::move(workers));
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR), std::vector<std::string>{app::LangString(app::kTextStoppedUnexplained)});
}

// Cancels with a command of the chosen stage held at the recorder: the job
// then ends without a message and without writing anything more.
struct CancelCase {
    const char* name;
    // Picks the first command the device holds back.
    std::function<bool(const drive::transport::ScsiCommand&)> holds;
};

class CancelAtStage : public JobBench, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelAtStage, StopsWithoutAMessageAndWritesNothingMore)
{
    // The device holds the first matching command. The cancel is made while that command is held,
    // and only then is it released, so the job sees the cancel as soon as the command returns.
    bench_.device->HoldFirst(GetParam().holds);
    MakeJob({{600 * kSectorBytes, 8}}, BurnOptions{.writeCdText = true});
    ASSERT_TRUE(job_->StartBurn());
    ASSERT_TRUE(bench_.device->WaitUntilHeld());
    job_->Cancel();
    bench_.device->Release();
    job_->Join();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Cancelled);
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
    EXPECT_EQ(window_.Count(platform::WM_BURN_DONE), 0u);
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
    const std::vector<drive::LoggedCommand> log = bench_.drive->Log();
    ASSERT_FALSE(log.empty());
    // The held command is the last one in the log, which shows nothing was sent after the cancel.
    EXPECT_TRUE(GetParam().holds(drive::transport::ScsiCommand::NoData(log.back().cdb)))
        << "the held command was the last";
    EXPECT_TRUE(producerEnded_);
}

bool IsWriteAt(const drive::transport::ScsiCommand& command, std::int32_t lba)
{
    return command.cdb[0] == 0x2A && WriteLba(command.cdb) == lba;
}

// Prepare holds the first command (0xBB) and CueSheet holds the cue sheet. LeadIn holds the second
// 266-sector lead-in WRITE and PreGap the sixth 10-sector pre-gap WRITE. Data holds the thirteenth
// 25-sector WRITE, the first past the middle of the 600-sector track.
INSTANTIATE_TEST_SUITE_P(
    Stages, CancelAtStage,
    ::testing::Values(CancelCase{"Prepare", [](const drive::transport::ScsiCommand& c) { return c.cdb[0] == 0xBB; }},
                      CancelCase{"CueSheet", [](const drive::transport::ScsiCommand& c) { return c.cdb[0] == 0x5D; }},
                      CancelCase{"LeadIn",
                                 [](const drive::transport::ScsiCommand& c) { return IsWriteAt(c, -11634 + 266); }},
                      CancelCase{"PreGap", [](const drive::transport::ScsiCommand& c) { return IsWriteAt(c, -100); }},
                      CancelCase{"Data", [](const drive::transport::ScsiCommand& c) { return IsWriteAt(c, 300); }}),
    [](const ::testing::TestParamInfo<CancelCase>& param) { return std::string(param.param.name); });

TEST_F(JobBench, CancelWhileTheWriterWaitsForAudioEndsIt)
{
    // The writer reports WRITING and then waits for audio, and the cancel must free that wait.
    MakeJob({{300 * kSectorBytes, 2}}, {}, false);
    ASSERT_TRUE(job_->StartBurn());
    ASSERT_TRUE(window_.WaitFor(platform::WM_BURN_WRITING));
    job_->Cancel();
    job_->Join();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Cancelled);
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
    EXPECT_TRUE(producerEnded_);
}

TEST_F(JobBench, CancelWhileFinishingWaitsForTheRecorderEndsIt)
{
    // The recorder answers not ready for far longer than the test runs. The first TEST UNIT READY
    // in the burn's sequence, the one after the flush, is held. WM_DATA_DONE has already been
    // posted, but no WM_BURN_DONE follows the cancel.
    bench_.drive->ReportNotReady(1000000);
    bench_.device->HoldFirst([](const drive::transport::ScsiCommand& c) { return c.cdb[0] == 0x00; });
    MakeJob({{300 * kSectorBytes, 4}});
    ASSERT_TRUE(job_->StartBurn());
    ASSERT_TRUE(bench_.device->WaitUntilHeld());
    job_->Cancel();
    bench_.device->Release();
    job_->Join();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Cancelled);
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
    EXPECT_EQ(window_.Count(platform::WM_BURN_DONE), 0u);
    EXPECT_EQ(window_.Count(platform::WM_DATA_DONE), 1u);
}

TEST_F(JobBench, CancelDuringThePrescanStopsItBeforeAnythingReachesTheRecorder)
{
    AudioWorkers workers;
    std::atomic<bool> scanEnded = false;
    // The prescan blocks on the stop event, so only Cancel can end it. While it runs, StartBurn is
    // refused.
    workers.prescan = [&](BurnJob& job, platform::MessageTarget&) {
        job.StopEvent().Wait();
        scanEnded = true;
        return -1;
    };
    MakeJobWith({BurnTrack{"T", "P", "a.wav", 300 * kSectorBytes}}, {}, std::move(workers));
    ASSERT_TRUE(job_->StartPrescan());
    EXPECT_FALSE(job_->StartBurn()) << "one stage at a time";
    job_->Cancel();
    job_->Join();
    EXPECT_TRUE(scanEnded);
    // After the cancel the job is idle with nothing started. No message was posted and no command
    // reached the recorder.
    EXPECT_TRUE(job_->Idle().IsSet());
    EXPECT_EQ(job_->Outcome(), WriterOutcome::NotStarted);
    EXPECT_TRUE(window_.Ids().empty());
    EXPECT_TRUE(bench_.drive->Log().empty());
}

TEST_F(JobBench, FreeingARunningJobStopsAndJoinsEveryThread)
{
    MakeJob({{6000 * kSectorBytes, 80}}, {}, false);
    ASSERT_TRUE(job_->StartBurn());
    ASSERT_TRUE(window_.WaitFor(platform::WM_BURN_WRITING));
    // Destroying the job mid-burn must stop and join every thread. The producer has ended by the
    // time reset returns, and no error is posted.
    job_.reset();
    EXPECT_TRUE(producerEnded_);
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
}

TEST_F(JobBench, ANewJobAfterAFailedOneWritesOnlyItsOwnAudio)
{
    MakeJob({{6000 * kSectorBytes, 80}});
    // The first job fails partway through. A fresh blank disc then takes a second job, whose image
    // must hold only its own script's audio.
    bench_.drive->FailWrite(kPreGapWrites + 3, drive::emulated::kWriteError);
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Failed);
    job_.reset();

    bench_.drive->InsertBlankDisc(drive::emulated::DiscPreset::BlankCdR80);
    MakeJob({{300 * kSectorBytes, 4}});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
}

}  // namespace
}  // namespace velomar::burn::test
