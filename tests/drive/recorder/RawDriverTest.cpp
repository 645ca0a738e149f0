// The raw driver against the image recorder, which checks every Q CRC and
// position as it receives the sectors.
#include <gtest/gtest.h>

#include <filesystem>

#include "DriverFixture.h"
#include "app/Texts.h"
#include "disc/RawBlock.h"
#include "drive/recorder/RawDriver.h"
#include "platform/MessageIds.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using velomar::test::Opcodes;
using velomar::test::ReadFile;
using velomar::test::WriteBlocks;
using velomar::test::WriteLba;

// Checks the raw driver's writes against the image recorder's emulated drive: sector sizes,
// chunking into WRITE(10)s of at most 25 sectors, the lead-in and lead-out ranges, block type
// fallback, failures and stopping. Fill loads the tracks, and PrepareAndStart and WriteProgram run
// the steps that come before Finish. ClearLog between steps limits the command log to the step
// under test. The value 11634 is 150 more than 11484, the number of sectors from 97:26:66 to
// 100:00:00.
constexpr std::int32_t kLeadInLba = -11634;
// 6750 sectors is 90 seconds at 75 sectors a second.
constexpr std::int32_t kLeadOutSectors = 6750;

class RawSteps : public DriverFixture<RawDriver> {};

// Burns tracks of 300 and 450 sectors. Each of the 750 subchannel blocks must pass its Q CRC and
// carry the expected track and index.
TEST_F(RawSteps, ARawBurnGivesTheAudioAndASubchannelWhoseEveryQIsValid)
{
    Fill({300, 450});
    std::string error;
    ASSERT_TRUE(BurnAll(error)) << error << " / " << bench_.drive->LastProblem();

    const auto image = bench_.drive->LastImage();
    ASSERT_TRUE(image.has_value()) << bench_.drive->LastProblem();
    ASSERT_FALSE(image->subchannel.empty());
    const std::vector<std::uint8_t> audio = PatternSectors(0, 750);
    EXPECT_TRUE(ReadFile(image->bin) == std::string(audio.begin(), audio.end()));
    ASSERT_EQ(driver_.Format(), disc::SubchannelFormat::Pq16) << "the first form offered";
    const std::string sub = ReadFile(image->subchannel);
    // The subchannel file holds one block per audio sector, each of the size the chosen format
    // gives.
    const std::size_t bytes = disc::SubchannelBytes(*driver_.Format());
    ASSERT_EQ(sub.size(), 750u * bytes);
    for (std::size_t sector = 0; sector < 750; ++sector) {
        const auto block =
            std::span(reinterpret_cast<const std::uint8_t*>(sub.data()) + sector * bytes, bytes);
        const disc::ReadSubchannel read = disc::ReadSubchannelBlock(block, *driver_.Format());
        ASSERT_TRUE(read.crcValid) << sector;
        // Track 2's INDEX 0 is the last two seconds of track 1's audio.
        const std::uint8_t track = sector < 150 ? 0x01 : 0x02;
        const std::uint8_t index = sector >= 150 && sector < 300 ? 0x00 : 0x01;
        // Q byte 1 is the track and byte 2 the index. Sectors 0 to 149 are track 1 index 1,
        // sectors 150 to 299 are track 2 index 0, and sectors from 300 on are track 2 index 1.
        EXPECT_EQ(read.frame.q[1], track) << sector;
        EXPECT_EQ(read.frame.q[2], index) << sector;
    }
}

TEST_F(RawSteps, TheLeadInAndTheFirstPreGapAreWrittenFromTheDiscsLeadInStart)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    bench_.drive->ClearLog();
    // After ClearLog only Start's commands remain. Each must continue the run from kLeadInLba
    // without a gap, and the run must end at LBA 0.
    ASSERT_TRUE(driver_.Start(Context(), error)) << error;
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(WriteLba(log.front()), kLeadInLba);
    std::int32_t next = kLeadInLba;
    for (const LoggedCommand& command : log) {
        ASSERT_EQ(WriteLba(command), next);
        EXPECT_LE(WriteBlocks(command), 25);
        // 2368 bytes a sector is 2352 bytes of audio plus 16 of subchannel, for the default Pq16
        // form.
        EXPECT_EQ(command.dataLength, WriteBlocks(command) * 2368u);
        next += WriteBlocks(command);
    }
    EXPECT_EQ(next, 0);
    const std::vector<platform::Message> messages = window_.Take();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, platform::WM_LEADIN_PROGRESS);
    EXPECT_EQ(messages.back().wParam, 1000);
    EXPECT_EQ(messages.back().lParam, 1);
}

struct FormatCase {
    std::vector<std::uint8_t> refused;  // data block types the recorder will not take
    std::optional<disc::SubchannelFormat> chosen;
    std::size_t sectorBytes;
};

class RawFormats : public RawSteps, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RawFormats, TheFirstDataBlockTypeTheRecorderTakesFixesTheSectorSize)
{
    const FormatCase& c = GetParam();
    // The hook answers each MODE SELECT with a listed block type with a default result, so that
    // command never reaches the emulated drive.
    bench_.device->AnswerWith([&](const transport::ScsiCommand& command) -> std::optional<transport::ScsiResult> {
        if (command.cdb[0] == 0x55 && command.dataOut.size() > 12 &&
            std::find(c.refused.begin(), c.refused.end(), command.dataOut[12] & 0x0F) != c.refused.end()) {
            return transport::ScsiResult{};
        }
        return std::nullopt;
    });
    Fill({300});
    std::string error;
    const bool prepared = driver_.Prepare(Context(), error);
    EXPECT_EQ(driver_.Format(), c.chosen);
    if (!c.chosen) {
        EXPECT_FALSE(prepared);
        EXPECT_EQ(error, app::LangString(app::kTextWriteParameterError));
        return;
    }
    ASSERT_TRUE(prepared) << error;
    bench_.drive->ClearLog();
    ASSERT_TRUE(driver_.Start(Context(), error)) << error;
    // Start's first WRITE must carry 25 sectors of the chosen size.
    EXPECT_EQ(bench_.drive->Log().front().dataLength, 25 * c.sectorBytes);
}

// The cases show the order the driver tries: type 1 gives Pq16, then type 3 gives PwRaw, then type
// 2 gives PwPacked. A Pq16 sector is 2368 bytes and a P-W sector is 2448, which is 2352 plus 96.
// With all three types refused, Prepare fails and no format is set.
INSTANTIATE_TEST_SUITE_P(Preference, RawFormats,
                         ::testing::Values(FormatCase{{}, disc::SubchannelFormat::Pq16, 2368},
                                           FormatCase{{1}, disc::SubchannelFormat::PwRaw, 2448},
                                           FormatCase{{1, 3}, disc::SubchannelFormat::PwPacked, 2448},
                                           FormatCase{{1, 2, 3}, std::nullopt, 0}));

TEST_F(RawSteps, FinishWritesTheLeadOutAfterTheLastDataSector)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    ASSERT_TRUE(WriteProgram());
    bench_.drive->ClearLog();
    ASSERT_TRUE(driver_.Finish(Context(), error)) << error;
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    // Program sectors 0 to 299 are already written, so the lead-out starts at 300 and must run
    // 6750 sectors, up to 7050.
    std::int32_t next = 300;
    std::size_t i = 0;
    for (; i < log.size() && log[i].cdb[0] == 0x2A; ++i) {
        ASSERT_EQ(WriteLba(log[i]), next);
        next += WriteBlocks(log[i]);
    }
    EXPECT_EQ(next, 300 + kLeadOutSectors);
    const std::vector<std::uint8_t> opcodes = Opcodes(log);
    // After the lead-out WRITEs, Finish must send exactly this closing command sequence and
    // nothing else.
    EXPECT_EQ(std::vector<std::uint8_t>(opcodes.begin() + static_cast<std::ptrdiff_t>(i), opcodes.end()),
              (std::vector<std::uint8_t>{0x35, 0x00, 0x51, 0x43, 0x1E, 0x1B}));
    EXPECT_TRUE(bench_.drive->LastImage().has_value());
}

struct RawWriteFailure {
    std::int32_t lba;
    app::TextId message;
    const char* step;
};

class RawFailures : public RawSteps, public ::testing::WithParamInterface<RawWriteFailure> {};

TEST_P(RawFailures, ARefusedWriteFailsItsStepWithItsText)
{
    const RawWriteFailure& c = GetParam();
    Fill({300});
    // The failure LBA chooses the failing step. kLeadInLba and -20 lie in Start's range before LBA
    // 0, so both give the lead-in error. LBA 400 lies in the lead-out that starts at 300, so it
    // fails Finish and leaves no image.
    bench_.drive->FailWriteAt(c.lba, emulated::kWriteError);
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error)) << error;
    const bool started = driver_.Start(Context(), error);
    if (std::string(c.step) == "start") {
        EXPECT_FALSE(started);
        EXPECT_EQ(error, app::LangString(c.message));
        return;
    }
    ASSERT_TRUE(started) << error;
    ASSERT_TRUE(WriteProgram());
    EXPECT_FALSE(driver_.Finish(Context(), error));
    EXPECT_EQ(error, app::LangString(c.message));
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

INSTANTIATE_TEST_SUITE_P(Steps, RawFailures,
                         ::testing::Values(RawWriteFailure{kLeadInLba, app::kTextLeadInError, "start"},
                                           RawWriteFailure{-20, app::kTextLeadInError, "start"},
                                           RawWriteFailure{300 + 100, app::kTextLeadOutError, "finish"}));

TEST_F(RawSteps, MoreSectorsThanOneWriteHoldsGoOutInWritesOf25)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(PrepareAndStart(error)) << error;
    bench_.drive->ClearLog();
    // The 60 sectors must go out as writes of 25, 25 and 10.
    ASSERT_TRUE(driver_.WriteBlocks(Context(), 0, PatternSectors(0, 60)));
    const std::vector<LoggedCommand> log = bench_.drive->Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ((std::vector<std::int32_t>{WriteLba(log[0]), WriteLba(log[1]), WriteLba(log[2])}),
              (std::vector<std::int32_t>{0, 25, 50}));
    EXPECT_EQ(WriteBlocks(log[2]), 10);
}

TEST_F(RawSteps, AStopBeforeALeadInChunkFailsWithoutText)
{
    Fill({300});
    std::string error;
    ASSERT_TRUE(driver_.Prepare(Context(), error));
    bench_.drive->ClearLog();
    // The stop is set before Start, so no command may go out and the error text stays empty.
    stop_.Set();
    EXPECT_FALSE(driver_.Start(Context(), error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(bench_.drive->Log().empty());
}

TEST_F(RawSteps, NeverWritesCdText)
{
    // The fourth option asks for CD-Text, but the raw driver must still report that it does not
    // write it and must leave the image without any.
    Fill({300}, RecorderOptions{false, false, false, true, 0});
    EXPECT_FALSE(driver_.WritesCdText());
    std::string error;
    EXPECT_TRUE(BurnAll(error)) << error;
    ASSERT_TRUE(bench_.drive->LastImage().has_value());
    EXPECT_TRUE(bench_.drive->LastImage()->cdText.empty());
}

}  // namespace
}  // namespace velomar::drive::test
