// A whole burn through the job's writer thread onto the image recorder:
// the commands, the messages, the image, and where every track ends.
#include <gtest/gtest.h>

#include "JobBench.h"
#include "app/Texts.h"

namespace velomar::burn::test {
namespace {

using velomar::test::Opcodes;
using velomar::test::WriteBlocks;
using velomar::test::WriteLba;

// One second of CD audio in bytes: 44100 frames of two 16-bit channels, which fills 75 sectors of
// kSectorBytes.
constexpr std::int64_t kSecond = 176400;

// The log line of the speed the recorder writes at: 1x, the job's default.
std::string WritesAtSingleSpeed()
{
    return app::LangFormat(app::kTextSpeedReadBack, {std::string("1x (177 kB/s)")});
}

TEST_F(JobBench, AnMmcBurnSendsTheCommandSequenceAndReportsEachStage)
{
    // Two tracks of 300 and 450 sectors, delivered in 4 and 6 blocks.
    MakeJob({{300 * kSectorBytes, 4}, {450 * kSectorBytes, 6}}, BurnOptions{.writeCdText = true});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();

    const std::vector<drive::LoggedCommand> log = bench_.drive->Log();
    // The speed set is read back from page 2Ah before the disc is looked at.
    std::vector<std::uint8_t> expected{0xBB, 0x5A, 0x51, 0x5A, 0x55, 0x54, 0x52, 0x5D};
    // The 11484 lead-in sectors go in 266-sector WRITEs, which rounds up to 44. Then come 15
    // pre-gap WRITEs and 750 / 25 = 30 data WRITEs.
    expected.insert(expected.end(), (11484 + 265) / 266 + 15 + 750 / 25, 0x2A);
    // After the flush the disc is read until it says complete, and its lead-out
    // is checked in the table of contents, before the tray moves.
    expected.insert(expected.end(), {0x00, 0x35, 0x00, 0x51, 0x43, 0x1E, 0x1B});
    EXPECT_EQ(Opcodes(log), expected);
    std::int32_t next = 0;
    // Pre-gap WRITEs have negative LBAs and are skipped. The data WRITEs must run from 0 with no
    // gap, 25 blocks each, and end at 750.
    for (const drive::LoggedCommand& command : log) {
        if (command.cdb[0] == 0x2A && WriteLba(command) >= 0) {
            EXPECT_EQ(WriteLba(command), next) << "no hole in the data area";
            EXPECT_EQ(WriteBlocks(command), 25);
            next += WriteBlocks(command);
        }
    }
    EXPECT_EQ(next, 750);
    EXPECT_EQ(job_->CurrentLba(), 750);
    EXPECT_EQ(job_->TotalPcmBytes(), 750 * kSectorBytes);

    const std::vector<int> ids = window_.Ids();
    const std::vector<int> stages{platform::WM_PLEASE_WAIT, platform::WM_BURN_WRITING,
                                  platform::WM_DATA_DONE,   platform::WM_PLEASE_WAIT,
                                  platform::WM_FLUSHING,    platform::WM_BURN_DONE};
    std::vector<int> seen;
    // Other messages may come in between, but these stages must appear in this order.
    for (int id : ids) {
        if (std::find(stages.begin(), stages.end(), id) != stages.end()) {
            seen.push_back(id);
        }
    }
    EXPECT_EQ(seen, stages);
    EXPECT_EQ(ids.back(), platform::WM_BURN_DONE);
    EXPECT_EQ(window_.Count(platform::WM_WRITE_PROGRESS), 3u + 1u) << "every tenth WRITE, then 100 %";
    EXPECT_EQ(window_.Count(platform::WM_PRODUCER_ERROR), 0u);
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{app::LangString(app::kTextBurnStarted), WritesAtSingleSpeed(),
                                        app::LangFormat(app::kTextCdTextFormTaken, {std::int64_t{0}}),
                                        app::LangString(app::kTextBurnCompleted)}));
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
    ASSERT_TRUE(bench_.drive->LastImage().has_value());
    // With writeCdText on, the finished image carries CD-Text.
    EXPECT_FALSE(bench_.drive->LastImage()->cdText.empty());
}

TEST_F(JobBench, ProgressCountsTenthsOfAPercentOfTheWholeLayout)
{
    // One 1000-sector track takes 40 data WRITEs. That gives a progress message after each tenth
    // WRITE and one at the end, five in all.
    MakeJob({{1000 * kSectorBytes, 14}});
    BurnAndJoin();
    std::vector<platform::Message> messages = window_.Take();
    std::vector<std::pair<std::intptr_t, std::intptr_t>> progress;
    for (const platform::Message& message : messages) {
        if (message.id == platform::WM_WRITE_PROGRESS) {
            progress.emplace_back(message.wParam, message.lParam);
        }
    }
    ASSERT_EQ(progress.size(), 5u);
    // The first message, after 250 sectors, and the fourth, at 1000, carry the sectors times 100
    // with 100 beside them. The closing one carries 1000 and 1.
    EXPECT_EQ(progress[0], std::make_pair(std::intptr_t{250 * 100}, std::intptr_t{100}));
    EXPECT_EQ(progress[3], std::make_pair(std::intptr_t{1000 * 100}, std::intptr_t{100}));
    EXPECT_EQ(progress[4], std::make_pair(std::intptr_t{1000}, std::intptr_t{1}));
}

struct TrackEndCase {
    const char* name;
    std::int64_t pcmBytes;
    int blocks;
    // The track length in sectors that TrackSectors must give.
    std::int32_t sectors;
};

class TrackEnds : public JobBench, public ::testing::WithParamInterface<TrackEndCase> {};

// The track under test comes first, so a misplaced end shows in the track after it.
TEST_P(TrackEnds, DeliveredAudioIsWrittenUpToTheTrackLengthAndSilenceFillsTheRest)
{
    const TrackEndCase& c = GetParam();
    // Checking TrackSectors first tells a wrong case table apart from a wrong burn.
    EXPECT_EQ(TrackSectors(c.pcmBytes), c.sectors);
    MakeJob({{c.pcmBytes, c.blocks}, {300 * kSectorBytes, 4}});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    const std::string bin = ReadBin();
    ASSERT_EQ(bin.size(), static_cast<std::size_t>(c.sectors + 300) * kSectorBytes);
    EXPECT_TRUE(bin == ExpectedProgram(script_));
}

// 1000 sectors and 100 bytes round up to 1001 sectors. Tracks under four seconds, even empty ones,
// are padded to 300 sectors. Fewer or more blocks than the length leave the length unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lengths, TrackEnds,
    ::testing::Values(TrackEndCase{"WholeChunks", 1000 * kSectorBytes, 14, 1000},
                      TrackEndCase{"TenSectorsPastAChunk", 1010 * kSectorBytes, 14, 1010},
                      // The part of a sector is written, the rest of it silence.
                      TrackEndCase{"PartOfASector", 1000 * kSectorBytes + 100, 14, 1001},
                      TrackEndCase{"ExactSeconds", 40 * kSecond, 40, 3000},
                      TrackEndCase{"FewerBlocksThanTheLength", 1000 * kSectorBytes, 5, 1000},
                      TrackEndCase{"MoreBlocksThanTheLength", 400 * kSectorBytes, 9, 400},
                      TrackEndCase{"ShorterThanFourSeconds", 100 * kSectorBytes, 2, 300},
                      TrackEndCase{"Empty", 0, 1, 300}),
    [](const ::testing::TestParamInfo<TrackEndCase>& param) { return std::string(param.param.name); });

TEST_F(JobBench, TracksTheProducerNeverEndedAreWrittenAsSilence)
{
    // The second track's zero blocks mean the producer never delivers it, so its 300 sectors are
    // written as silence.
    MakeJob({{300 * kSectorBytes, 4}, {300 * kSectorBytes, 0}});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
}

TEST_F(JobBench, ASimulationWritesNoImageAndEndsWithEjectAndLoad)
{
    // A test write keeps no image and sends no OPC.
    MakeJob({{300 * kSectorBytes, 4}}, BurnOptions{.simulate = true});
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
    const std::vector<drive::LoggedCommand> log = bench_.drive->Log();
    ASSERT_GE(log.size(), 2u);
    // The last two commands move the tray: cdb[4] 0x02 for the eject, then 0x03 for the load.
    EXPECT_EQ(log[log.size() - 2].cdb[0], 0x1B);
    EXPECT_EQ(log[log.size() - 2].cdb[4], 0x02);
    EXPECT_EQ(log.back().cdb[0], 0x1B);
    EXPECT_EQ(log.back().cdb[4], 0x03);
    const std::vector<std::uint8_t> opcodes = Opcodes(log);
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0x54), 0) << "no OPC for a test write";
    EXPECT_EQ(log_.Texts(platform::WM_LOG_TEXT),
              (std::vector<std::string>{app::LangString(app::kTextSimulationStarted), WritesAtSingleSpeed(), app::LangString(app::kTextSimulationCompleted)}));
    EXPECT_EQ(window_.Ids().back(), platform::WM_BURN_DONE);
}

struct RefusedLayout {
    int tracks;
    app::TextId message;
};

class RefusedLayouts : public JobBench, public ::testing::WithParamInterface<RefusedLayout> {};

TEST_P(RefusedLayouts, ALayoutNoDiscCanHoldIsRefusedBeforeTheDriverIsFilled)
{
    // 100 tracks is one more than the 99 that burn below, and 0 is an empty layout.
    std::vector<ScriptedTrack> tracks(static_cast<std::size_t>(GetParam().tracks), {300 * kSectorBytes, 4});
    MakeJob(tracks);
    // StartBurn refuses at once, yet Join is still called and the outcome reads Failed. The driver
    // got no tracks and no producer ran.
    EXPECT_FALSE(job_->StartBurn());
    job_->Join();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    EXPECT_TRUE(bench_.drive->Log().empty()) << "nothing reaches the recorder";
    EXPECT_TRUE(driver_->Tracks().empty());
    // Only the too-many message takes the track count as its argument.
    const std::string text = GetParam().message == app::kTextTooManyTracks
                                 ? app::LangFormat(app::kTextTooManyTracks, {std::int64_t{GetParam().tracks}})
                                 : app::LangString(GetParam().message);
    EXPECT_EQ(window_.Texts(platform::WM_PRODUCER_ERROR), std::vector<std::string>{text});
    EXPECT_FALSE(producerEnded_) << "no producer was started";
}

INSTANTIATE_TEST_SUITE_P(Counts, RefusedLayouts,
                         ::testing::Values(RefusedLayout{100, app::kTextTooManyTracks}, RefusedLayout{0, app::kTextNoTracks}));

TEST_F(JobBench, NinetyNineTracksAreBurnt)
{
    MakeJob(std::vector<ScriptedTrack>(99, {300 * kSectorBytes, 1}), BurnOptions{.writeCdText = true});
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
}

TEST_F(JobBench, TheRawDriverBurnsTheSameAudioWithoutCdText)
{
    // The fourth argument picks the raw driver. CD-Text is asked for but is not passed on to it.
    MakeJob({{300 * kSectorBytes, 4}, {1010 * kSectorBytes, 14}}, BurnOptions{.writeCdText = true}, true,
            Kind::Raw);
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded)
        << job_->FailureText() << bench_.drive->LastProblem();
    EXPECT_TRUE(ReadBin() == ExpectedProgram(script_));
    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_FALSE(image->subchannel.empty()) << "the recorder checked every Q as it came";
    EXPECT_TRUE(image->cdText.empty());
    EXPECT_FALSE(driver_->Options().cdText) << "not asked of a driver that cannot write it";
    EXPECT_GT(window_.Count(platform::WM_LEADIN_PROGRESS), 0u);
}

TEST_F(JobBench, BufferFillTravelsWithTheProgressWhenAsked)
{
    // Answers command 0x5C with a fixed 12-byte reply, copying no more than the command's data-in
    // buffer holds.
    bench_.device->AnswerWith([](const drive::transport::ScsiCommand& command) -> std::optional<drive::transport::ScsiResult> {
        if (command.cdb[0] != 0x5C) {
            return std::nullopt;
        }
        const std::array<std::uint8_t, 12> reply{0, 10, 0, 0, 0, 0x10, 0, 0, 0, 0x04, 0, 0};
        std::copy_n(reply.begin(), std::min(reply.size(), command.dataIn.size()), command.dataIn.begin());
        drive::transport::ScsiResult result;
        result.status = drive::transport::ScsiStatus::Good;
        result.transferred = reply.size();
        return result;
    });
    // checkBufferCapacity makes the job ask for the buffer fill, and the reply above must come out
    // as 75 percent full.
    MakeJob({{1000 * kSectorBytes, 14}}, BurnOptions{.checkBufferCapacity = true});
    BurnAndJoin();
    const std::vector<drive::BufferFill> fills =
        window_.Records<drive::BufferFill>(platform::WM_WRITE_PROGRESS);
    ASSERT_EQ(fills.size(), 4u) << "one per tenth WRITE";
    EXPECT_EQ(fills[0].PercentFull(), 75);
}

}  // namespace
}  // namespace velomar::burn::test
