// The burn session as the dialog and the command line drive it: a real
// transport in front of the image recorder for the checks and the eject,
// recorded workers, and a user answering from a table.
#include "burn/session/BurnSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SessionDoubles.h"
#include "drive/transport/ScsiTransport.h"
#include "drive/recorder/BaseDriver.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "platform/MessageIds.h"
#include "support/TempFolder.h"

namespace velomar::burn::test {
namespace {

using namespace std::chrono_literals;
using app::MessageAnswer;
using platform::MessageId;
using velomar::test::TempFolder;

// CDB opcodes counted in the emulated drive's command log: test unit ready for the readiness
// checks, start stop unit for ejects.
constexpr std::uint8_t kTestUnitReady = 0x00;
constexpr std::uint8_t kStartStopUnit = 0x1B;
// Bytes in one CD audio sector; layout sizes below are given in sectors and multiplied by this.
constexpr std::int64_t kSectorBytes = 2352;

class BurnSessionTest : public ::testing::Test {
protected:
    // Simulate and normalize start off, so a plain Burn asks no simulation question and runs no
    // normalizing pass. The default drive holds a blank 80-minute CD-R.
    void SetUp() override
    {
        settings_.simulate = 0;
        settings_.normalize = 0;
        Attach(drive::emulated::DiscPreset::BlankCdR80);
    }

    // Puts a fresh emulated drive behind a new transport through the image recorder provider. The
    // drive's log is cleared after Init, so the commands Init sends are not counted by
    // DriveCommands.
    void Attach(drive::emulated::DiscPreset preset)
    {
        drive_ = std::make_shared<drive::EmulatedDrive>(temp_ / "images", preset);
        transport_ = std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
        transport_->AddProvider(std::make_shared<drive::ImageRecorderProvider>(drive_));
        ASSERT_TRUE(transport_->Init(0, true)) << transport_->LastProblem();
        drive_->ClearLog();
    }

    // Builds the session from the fixture's members. The layout has three tracks, and both of its
    // sizes are layoutSectors times the sector size. The worker factory records the choices it was
    // given and returns recording workers whose stop calls OnStop. The session gets the window
    // queue only when stopsBeside_ is set.
    BurnSession& Open(std::int64_t layoutSectors = 20000, std::string driverName = "MMC", bool driverReady = true)
    {
        BurnRecorder recorder{transport_.get(), driverReady, std::move(driverName), {}};
        BurnSessionParts parts{settings_,
                               presenter_,
                               recorder,
                               {3, layoutSectors * kSectorBytes, layoutSectors * kSectorBytes},
                               [this](const BurnChoices& choices, bool) {
                                   madeFor_ = choices;
                                   return std::make_unique<RecordingWork>(calls_, [this] { OnStop(); });
                               },
                               eject_,
                               &log_,
                               [this] { return clock_; },
                               stopsBeside_ ? &window_ : nullptr};
        session_ = std::make_unique<BurnSession>(std::move(parts));
        return *session_;
    }

    // Hands the session one message as if it came from the workers, with no record attached.
    void Post(MessageId id, std::intptr_t first = 0, std::intptr_t second = 0, std::string text = {})
    {
        session_->Handle({id, first, second, std::move(text), {}});
    }

    // Counts the logged commands whose first CDB byte is the opcode, since the drive's log was
    // last cleared.
    std::size_t DriveCommands(std::uint8_t opcode) const
    {
        const auto log = drive_->Log();
        return static_cast<std::size_t>(std::ranges::count_if(
            log, [opcode](const drive::LoggedCommand& command) { return command.cdb.at(0) == opcode; }));
    }

    // The workers must be stopped before the disc goes out.
    void OnStop() { ejectsBeforeStop_ = DriveCommands(kStartStopUnit); }

    TempFolder temp_;
    std::shared_ptr<drive::EmulatedDrive> drive_;
    std::unique_ptr<drive::transport::ScsiTransport> transport_;
    app::Settings settings_;
    ScriptedPresenter presenter_;
    std::vector<std::string> calls_;
    std::optional<BurnChoices> madeFor_;
    // Start stop unit commands already seen when the workers were stopped; 0 shows that the eject
    // came after the stop.
    std::size_t ejectsBeforeStop_ = 0;
    platform::Event programStop_;
    platform::Event deviceIdle_{true};
    // Retries the eject a millisecond apart until the program stop is set, keeping deviceIdle
    // cleared while it runs.
    EjectRetry eject_{programStop_, deviceIdle_, 1ms};
    // Every log line in these tests is stamped 10:20:30.
    BurnLog log_{[] { return LocalTime{10, 20, 30}; }};
    // Moved forward by hand to set the elapsed time shown on success.
    std::chrono::steady_clock::time_point clock_{};
    // The session stops its workers without waiting, as in a window.
    bool stopsBeside_ = false;
    platform::QueueTarget window_;
    // Declared last, so it is destroyed first, before the log, eject and window it was handed.
    std::unique_ptr<BurnSession> session_;
};

// The simulation question (332) comes before any drive check. A No returns to the options with no
// test unit ready sent and no workers made.
TEST_F(BurnSessionTest, AnsweringNoToTheSimulationQuestionLeavesTheOptionsUntouched)
{
    settings_.simulate = 1;
    presenter_.Script(332, {{MessageAnswer::No, {}}});
    auto& session = Open();
    EXPECT_FALSE(session.Burn());
    EXPECT_EQ(session.State(), BurnState::Options);
    EXPECT_EQ(session.View().page, BurnPage::Options);
    EXPECT_EQ(presenter_.shown, std::vector<int>{332});
    EXPECT_EQ(DriveCommands(kTestUnitReady), 0u);
    EXPECT_FALSE(madeFor_.has_value());
}

TEST_F(BurnSessionTest, WithoutADriverSaysSoAndTouchesNoDrive)
{
    // With the driver not ready, Burn shows 159 and stops before sending anything to the drive.
    auto& session = Open(20000, "MMC", false);
    EXPECT_FALSE(session.Burn());
    EXPECT_EQ(presenter_.shown, std::vector<int>{159});
    EXPECT_EQ(session.State(), BurnState::Options);
    EXPECT_EQ(DriveCommands(kTestUnitReady), 0u);
}

// After each Retry the drive is checked again. The second answer inserts a disc, so three test
// unit ready commands are sent and only the last finds the disc.
TEST_F(BurnSessionTest, NoDiscAsksToRetryUntilADiscIsIn)
{
    drive_->RemoveMedium();
    presenter_.Script(160, {{MessageAnswer::Retry, {}},
                            {MessageAnswer::Retry,
                             [this] { drive_->InsertBlankDisc(drive::emulated::DiscPreset::BlankCdR80); }}});
    auto& session = Open();
    EXPECT_TRUE(session.Burn());
    EXPECT_EQ(presenter_.shown, (std::vector<int>{160, 160}));
    EXPECT_EQ(DriveCommands(kTestUnitReady), 3u);
    EXPECT_EQ(session.State(), BurnState::Burning);
}

// A drive that reports its new disc (06/28) and then spins it up (02/04/01)
// is waited for: neither answer is a missing disc.
TEST_F(BurnSessionTest, ADiscSpinningUpIsWaitedForWithoutAQuestion)
{
    drive_->SetProfile(drive::emulated::DriveProfile::SpinUp);
    auto& session = Open();
    EXPECT_TRUE(session.Burn());
    EXPECT_TRUE(presenter_.shown.empty());
    // The unit attention and the two spin-up answers are each followed by another check, without
    // asking the user.
    EXPECT_EQ(DriveCommands(kTestUnitReady), 4u) << "the unit attention, two spin-up answers, ready";
}

TEST_F(BurnSessionTest, CancelAtNotReadyStaysOnTheOptions)
{
    drive_->RemoveMedium();
    // No answer is scripted for 160, and Burn gives up after showing it once, staying on the
    // options.
    auto& session = Open();
    EXPECT_FALSE(session.Burn());
    EXPECT_EQ(presenter_.shown, std::vector<int>{160});
    EXPECT_EQ(session.State(), BurnState::Options);
}

TEST_F(BurnSessionTest, AWrittenDiscIsEjectedUntilABlankOneIsInserted)
{
    // Each 668 follows an eject. The blank disc goes in during the second Retry, so two start stop
    // unit commands are counted.
    Attach(drive::emulated::DiscPreset::WrittenCdRw);
    presenter_.Script(668, {{MessageAnswer::Retry, {}},
                            {MessageAnswer::Retry,
                             [this] { drive_->InsertBlankDisc(drive::emulated::DiscPreset::BlankCdR80); }}});
    auto& session = Open();
    EXPECT_TRUE(session.Burn());
    EXPECT_EQ(presenter_.shown, (std::vector<int>{668, 668}));
    EXPECT_EQ(DriveCommands(kStartStopUnit), 2u);
}

TEST_F(BurnSessionTest, AWrittenDiscAndCancelStops)
{
    Attach(drive::emulated::DiscPreset::WrittenCdRw);
    auto& session = Open();
    // Without a Retry the disc is still ejected once, but no worker is made.
    EXPECT_FALSE(session.Burn());
    EXPECT_EQ(presenter_.shown, std::vector<int>{668});
    EXPECT_EQ(DriveCommands(kStartStopUnit), 1u);
    EXPECT_TRUE(calls_.empty());
}

// One not-blank disc and the single message Burn shows for it.
struct NotBlankCase {
    const char* name;
    drive::emulated::DiscPreset disc;
    int shown;
};

class NotBlank : public BurnSessionTest, public ::testing::WithParamInterface<NotBlankCase> {};

// Each says what the user can do: erase a CD-RW, take another CD-R.
TEST_P(NotBlank, SaysWhatCanBeDoneAboutTheDisc)
{
    Attach(GetParam().disc);
    auto& session = Open();
    EXPECT_FALSE(session.Burn());
    EXPECT_EQ(presenter_.shown, std::vector<int>{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(
    Discs, NotBlank,
    ::testing::Values(NotBlankCase{"Appendable", drive::emulated::DiscPreset::AppendableCdR, 666},
                      NotBlankCase{"AbortedCdR", drive::emulated::DiscPreset::AbortedCdR, 667},
                      NotBlankCase{"AbortedCdRw", drive::emulated::DiscPreset::AbortedCdRw, 668},
                      NotBlankCase{"WrittenCdRw", drive::emulated::DiscPreset::WrittenCdRw, 668}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// overBurnAnswers scripts question 214; shown lists every message the presenter showed, in order;
// burns is what Burn returns and whether workers were made.
struct DiscFitCase {
    const char* name;
    drive::emulated::DiscPreset disc;
    std::int64_t layoutSectors;
    std::vector<ScriptedPresenter::Answer> overBurnAnswers;
    std::vector<int> shown;
    bool burns;
};

class DiscFit : public BurnSessionTest, public ::testing::WithParamInterface<DiscFitCase> {};

TEST_P(DiscFit, FollowsTheCapacityRuleWithTheUser)
{
    const auto& c = GetParam();
    Attach(c.disc);
    presenter_.Script(214, c.overBurnAnswers);
    auto& session = Open(c.layoutSectors);
    EXPECT_EQ(session.Burn(), c.burns) << c.name;
    EXPECT_EQ(presenter_.shown, c.shown) << c.name;
    EXPECT_EQ(madeFor_.has_value(), c.burns) << c.name;
}

// Sector counts run at 75 a second. 346 500 is 77 minutes and 358 500 is twenty tracks of 3:59,
// both within an 80-minute disc. 376 425 and 359 900 exceed it and get 213, and 214 is never
// asked. On the 74-minute disc, 332 000 fits and 336 226 does not.
INSTANTIATE_TEST_SUITE_P(
    Discs, DiscFit,
    ::testing::Values(
        DiscFitCase{"80-minute disc, 77 minutes", drive::emulated::DiscPreset::BlankCdR80, 346500, {}, {}, true},
        DiscFitCase{"80-minute disc, twenty tracks of 3:59", drive::emulated::DiscPreset::BlankCdR80, 358500, {}, {},
                    true},
        DiscFitCase{"80-minute disc, twenty-one tracks of 3:59", drive::emulated::DiscPreset::BlankCdR80, 376425, {},
                    {213}, false},
        DiscFitCase{"80-minute disc, more than it holds", drive::emulated::DiscPreset::BlankCdR80, 359900, {},
                    {213}, false},
        DiscFitCase{"74-minute disc, within it", drive::emulated::DiscPreset::BlankCdR74, 332000, {}, {}, true},
        DiscFitCase{"74-minute disc, beyond it", drive::emulated::DiscPreset::BlankCdR74, 336226, {}, {213},
                    false}));

TEST_F(BurnSessionTest, ABurnRunsThroughItsStagesToSuccess)
{
    auto& session = Open(20000 * 75 / 75 * 9);  // 180000 sectors: 40:00
    // With simulate and normalize off, Burn starts the burn workers at once and marks the
    // normalizing stage done.
    ASSERT_TRUE(session.Burn());
    EXPECT_EQ(session.View().page, BurnPage::Progress);
    EXPECT_FALSE(session.View().okEnabled);
    EXPECT_EQ(calls_, std::vector<std::string>{"StartBurn"});
    EXPECT_EQ(session.View().Mark(BurnStage::Normalizing), StageMark::Done);
    EXPECT_EQ(session.View().Mark(BurnStage::TableOfContents), StageMark::Current);
    // With the MMC driver the second stage sends a cue sheet.
    EXPECT_EQ(session.View().stageLabels[1], "Sending cue sheet");
    EXPECT_EQ(session.View().stageNames[1], StageName::SendingCueSheet);

    Post(platform::WM_PLEASE_WAIT);
    EXPECT_EQ(session.View().progressText, "Please wait...");
    Post(platform::WM_BURN_WRITING);
    EXPECT_EQ(session.View().Mark(BurnStage::TableOfContents), StageMark::Done);
    EXPECT_EQ(session.View().Mark(BurnStage::TrackData), StageMark::Current);
    // The first number divided by the second gives tenths of a percent, truncated: 250 000 / 18
    // 000 is 13.9, shown as 1.3%, and the bar takes the whole percent, 1.
    Post(platform::WM_WRITE_PROGRESS, 2500 * 100, 18000);
    EXPECT_EQ(session.View().progressText, "1.3%");
    EXPECT_EQ(session.View().barPosition, 1);
    // Data done resets the figure to 0% and makes closing the current stage.
    Post(platform::WM_DATA_DONE);
    EXPECT_EQ(session.View().progressText, "0%");
    EXPECT_EQ(session.View().barPosition, 0);
    EXPECT_EQ(session.View().Mark(BurnStage::Closing), StageMark::Current);
    Post(platform::WM_FLUSHING);
    EXPECT_EQ(session.View().progressText, "Flushing Cache...");
    // 1000 / 1 is 1000 tenths, shown as 100.0%.
    Post(platform::WM_FINISH_PROGRESS, 1000, 1);
    EXPECT_EQ(session.View().progressText, "100.0%");

    // 125 s on the hand clock appears as 02:05 elapsed.
    clock_ += 125s;
    Post(platform::WM_BURN_DONE);
    EXPECT_EQ(session.State(), BurnState::Succeeded);
    EXPECT_EQ(session.View().page, BurnPage::Success);
    EXPECT_EQ(session.View().Mark(BurnStage::Closing), StageMark::Done);
    EXPECT_EQ(session.View().successText, "The audio CD is burned successfully!");
    EXPECT_EQ(session.View().totalsText, "Total Tracks : 3\nTotal Length : 40:00\nTime Elapsed: 02:05");
    EXPECT_EQ(session.View().cancelCaption, "&Close");
    EXPECT_EQ(calls_.back(), "Join");
    // On the success page, Cancel returns Succeeded and Ok returns Closed. No eject is started
    // after a burn that succeeded.
    EXPECT_EQ(session.Cancel(), DialogResult::Succeeded);
    EXPECT_EQ(session.Ok(), DialogResult::Closed);
    EXPECT_FALSE(eject_.Busy());
}

TEST_F(BurnSessionTest, AVerifiedBurnShowsTheVerifyingStepAndTheVerifiedText)
{
    settings_.verifyAfterBurn = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    // With verifyAfterBurn set, the view adds a fifth stage, labelled Verifying.
    EXPECT_TRUE(session.View().verifies);
    EXPECT_EQ(session.View().stageLabels[4], "Verifying");
    Post(platform::WM_BURN_WRITING);
    Post(platform::WM_DATA_DONE);
    Post(platform::WM_VERIFY_STARTED);
    EXPECT_EQ(session.View().Mark(BurnStage::Closing), StageMark::Done);
    EXPECT_EQ(session.View().Mark(BurnStage::Verifying), StageMark::Current);
    EXPECT_EQ(session.View().progressText, "0%");
    // 300 000 / 1200 is 250 tenths, shown as 25.0%.
    Post(platform::WM_VERIFY_PROGRESS, 300 * 1000, 1200);
    EXPECT_EQ(session.View().progressText, "25.0%");
    verify::VerifyReport report;
    report.tracks = {{1, 300, 0, {}}, {2, 900, 0, {}}, {3, 1, 0, {}}};
    // The report travels as the message's record; the verified text counts its three tracks.
    platform::Message done{platform::WM_VERIFY_DONE, 1, 0, {}, {}};
    done.record = platform::Payload::Of(std::make_unique<verify::VerifyReport>(report));
    session.Handle(std::move(done));
    Post(platform::WM_BURN_DONE);
    EXPECT_EQ(session.State(), BurnState::Succeeded);
    EXPECT_EQ(session.View().Mark(BurnStage::Verifying), StageMark::Done);
    EXPECT_EQ(session.View().verifiedText, "Verified: all 3 tracks equal");
}

// A simulation drops the verifying step even with verifyAfterBurn set, and no verified text
// follows its end.
TEST_F(BurnSessionTest, ASimulationShowsNoVerifyingStep)
{
    settings_.verifyAfterBurn = 1;
    settings_.simulate = 1;
    presenter_.Script(332, {{MessageAnswer::Yes, {}}});
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    EXPECT_FALSE(session.View().verifies);
    Post(platform::WM_BURN_DONE);
    EXPECT_TRUE(session.View().verifiedText.empty());
}

TEST_F(BurnSessionTest, TheRecordersBufferFillTravelsWithTheWriteProgress)
{
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    EXPECT_FALSE(session.View().bufferFill.has_value());
    platform::Message progress{platform::WM_WRITE_PROGRESS, 500, 1, {}, {}};
    // A fill of 4000 and 1000 shows as 75: the part of 4000 not taken by 1000.
    progress.record = platform::Payload::Of(std::make_unique<drive::BufferFill>(drive::BufferFill{4000, 1000}));
    session.Handle(std::move(progress));
    EXPECT_EQ(session.View().progressText, "50.0%");
    EXPECT_EQ(session.View().bufferFill, 75);
}

TEST_F(BurnSessionTest, ASimulationSaysSoInTheTitleAndOnSuccess)
{
    settings_.simulate = 1;
    presenter_.Script(332, {{MessageAnswer::Yes, {}}});
    // The RAW driver makes the second stage write the table of content rather than send a cue
    // sheet.
    auto& session = Open(20000, "RAW");
    ASSERT_TRUE(session.Burn());
    EXPECT_TRUE(madeFor_->simulate);
    EXPECT_EQ(BurnDialogTitle("Burning Audio CD", session.View().simulating), "Burning Audio CD [Simulation]");
    EXPECT_EQ(session.View().stageLabels[1], "Writing table of content");
    EXPECT_EQ(session.View().stageNames[1], StageName::WritingTableOfContents);
    Post(platform::WM_BURN_DONE);
    EXPECT_EQ(session.View().successText, "The test of burning audio CD is passed successfully.");
}

TEST_F(BurnSessionTest, NormalizingRunsThePassFirstAndHandsItsResultsToTheLayout)
{
    settings_.normalize = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    EXPECT_EQ(session.State(), BurnState::Preparing);
    EXPECT_EQ(session.View().Mark(BurnStage::Normalizing), StageMark::Current);
    // 350 000 / 700 is 500 tenths, shown as 50.0%.
    Post(platform::WM_PRESCAN_PROGRESS, 350000, 700);
    EXPECT_EQ(session.View().progressText, "50.0%");
    Post(platform::WM_BURN_DONE);  // nothing of the burn can end before it starts
    EXPECT_EQ(session.State(), BurnState::Preparing);
    Post(platform::WM_PRESCAN_DONE);
    // The end of the pass stores its levels in the layout before the burn workers start.
    EXPECT_EQ(calls_, (std::vector<std::string>{"StartPrescan", "StoreLevelsInLayout", "StartBurn"}));
    EXPECT_EQ(session.State(), BurnState::Burning);
    EXPECT_EQ(session.View().Mark(BurnStage::Normalizing), StageMark::Done);
}

// Nothing has been written during the pass, so a cancel there stops and joins the workers but
// ejects nothing.
TEST_F(BurnSessionTest, CancelDuringThePassStopsWithoutEjecting)
{
    settings_.normalize = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    EXPECT_EQ(session.Cancel(), std::nullopt);
    EXPECT_EQ(session.State(), BurnState::Cancelled);
    EXPECT_EQ(session.View().page, BurnPage::Cancelled);
    EXPECT_EQ(calls_.back(), "StopAndJoin");
    EXPECT_FALSE(eject_.Busy());
    EXPECT_EQ(DriveCommands(kStartStopUnit), 0u);
    // A late prescan-done after the cancel starts no burn.
    Post(platform::WM_PRESCAN_DONE);
    EXPECT_EQ(calls_.back(), "StopAndJoin");
    EXPECT_EQ(session.Cancel(), DialogResult::Closed);
}

// Cancel joins the workers before the eject starts: OnStop saw no start stop unit, and exactly one
// follows.
TEST_F(BurnSessionTest, CancelWhileBurningJoinsTheWorkersThenEjects)
{
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Post(platform::WM_BURN_WRITING);
    EXPECT_EQ(session.Cancel(), std::nullopt);
    EXPECT_EQ(session.State(), BurnState::Cancelled);
    EXPECT_EQ(session.View().cancelCaption, "&Close");
    ASSERT_TRUE(eject_.WaitIdle(60s));
    EXPECT_EQ(ejectsBeforeStop_, 0u);
    EXPECT_EQ(DriveCommands(kStartStopUnit), 1u);
}

// A window's stop returns at once: the page waits with "Please wait..." and
// nothing closes it until the workers say they have ended; only then is the
// disc ejected.
struct StopCase {
    // One way of stopping, with the page and state expected once the workers have ended.
    const char* name;
    bool cancel;  // else a failure
    BurnPage page;
    BurnState state;
};

class StopBeside : public BurnSessionTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopBeside, WaitsForTheWorkersEndBeforeTheLastPageAndTheEject)
{
    stopsBeside_ = true;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Post(platform::WM_BURN_WRITING);
    if (GetParam().cancel) {
        EXPECT_EQ(session.Cancel(), std::nullopt);
    } else {
        Post(platform::WM_PRODUCER_ERROR, 0, 0, "Write error");
    }
    EXPECT_TRUE(session.Stopping());
    EXPECT_FALSE(session.Ended());
    EXPECT_EQ(session.View().page, BurnPage::Progress);
    EXPECT_EQ(session.View().progressText, "Please wait...");
    EXPECT_FALSE(session.View().cancelEnabled);
    // While stopping, Cancel and Ok return nothing, and progress messages do not replace the wait
    // text.
    EXPECT_EQ(session.Cancel(), std::nullopt);
    EXPECT_EQ(session.Ok(), std::nullopt);
    Post(platform::WM_WRITE_PROGRESS, 500, 1);
    EXPECT_EQ(session.View().progressText, "Please wait...");
    EXPECT_FALSE(eject_.Busy());
    EXPECT_EQ(DriveCommands(kStartStopUnit), 0u);

    // The workers' end waits in the window queue. Only when it is handed to the session does the
    // last page appear and the eject start.
    auto ended = window_.TryNext();
    ASSERT_TRUE(ended.has_value());
    session.Handle(std::move(ended->message));
    EXPECT_FALSE(session.Stopping());
    EXPECT_EQ(session.State(), GetParam().state);
    EXPECT_EQ(session.View().page, GetParam().page);
    EXPECT_TRUE(session.View().cancelEnabled);
    ASSERT_TRUE(eject_.WaitIdle(60s));
    EXPECT_EQ(DriveCommands(kStartStopUnit), 1u);
    EXPECT_EQ(session.Cancel(), DialogResult::Closed);
}

INSTANTIATE_TEST_SUITE_P(CancelOrFailure, StopBeside,
                         ::testing::Values(StopCase{"Cancel", true, BurnPage::Cancelled, BurnState::Cancelled},
                                           StopCase{"Failure", false, BurnPage::Error, BurnState::Failed}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BurnSessionTest, AFailureWhileBurningShowsItsTextLogsItAndEjects)
{
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    Post(platform::WM_BURN_WRITING);
    Post(platform::WM_PRODUCER_ERROR, 0, 0, "Can't open file /music/gone.mp3.");
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_EQ(session.View().page, BurnPage::Error);
    EXPECT_EQ(session.View().errorText, "Can't open file /music/gone.mp3.");
    EXPECT_EQ(session.View().cancelCaption, "&Close");
    // The failure text is logged as an error line stamped with the fixture's clock, and the log is
    // made visible.
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].text, "[10:20:30]    Can't open file /music/gone.mp3.\r\n");
    EXPECT_EQ(log_.Lines()[0].kind, LogKind::Error);
    EXPECT_TRUE(log_.Visible());
    ASSERT_TRUE(eject_.WaitIdle(60s));
    EXPECT_EQ(ejectsBeforeStop_, 0u);
    EXPECT_EQ(DriveCommands(kStartStopUnit), 1u);

    // After a failure, later done or error messages change neither the state nor the shown text.
    Post(platform::WM_BURN_DONE);
    Post(platform::WM_PRODUCER_ERROR, 0, 0, "second");
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_EQ(session.View().errorText, "Can't open file /music/gone.mp3.");
    EXPECT_EQ(session.Ok(), DialogResult::Closed);
}

TEST_F(BurnSessionTest, AFailureOfThePassEjectsNothing)
{
    settings_.normalize = 1;
    auto& session = Open();
    ASSERT_TRUE(session.Burn());
    // A failure during the normalizing pass fails the session, but no eject starts, since the burn
    // never began.
    Post(platform::WM_PRODUCER_ERROR, 0, 0, "File read error while decoding.");
    EXPECT_EQ(session.State(), BurnState::Failed);
    EXPECT_FALSE(eject_.Busy());
    EXPECT_EQ(DriveCommands(kStartStopUnit), 0u);
}

// Log text is taken even before Burn, while the session is still on the options.
TEST_F(BurnSessionTest, LogLinesReachTheLogInEveryState)
{
    auto& session = Open();
    Post(platform::WM_LOG_TEXT, 0, 0, "Burning audio cd started");
    EXPECT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(session.State(), BurnState::Options);
}

}  // namespace
}  // namespace velomar::burn::test
