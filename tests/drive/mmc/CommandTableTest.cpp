// Every command of the program, sent through the pass-through transport to
// the fake kernel: the SG_IO header must carry exactly the CDB, direction,
// length and timeout a drive expects.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "drive/mmc/MmcCommands.h"
#include "drive/transport/PassThroughTransport.h"
#include "support/FakeKernel.h"

namespace velomar::drive::mmc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One command of the table: the call that sends it, and the CDB, SG_IO direction and transfer
// length the fake kernel must record for it.
struct CommandCase {
    const char* name;
    // Each call receives the transport as a CommandChannel, so every case goes through the same
    // pass-through path.
    std::function<transport::ScsiResult(transport::CommandChannel&)> send;
    Bytes cdb;
    int direction;
    unsigned length;
};

// The buffers are shared by every case, and each command's transfer length follows the size of the
// buffer it is given.
std::array<std::uint8_t, 100> inquiryReply;
std::array<std::uint8_t, 16> senseReply;
std::array<std::uint8_t, 804> tocReply;
std::array<std::uint8_t, 34> discReply;
std::array<std::uint8_t, 16> trackReply;
// 23520 bytes is 10 sectors of 2352. Both Write10 cases move all of it, even the one whose CDB
// asks for 0x0119 sectors.
std::vector<std::uint8_t> sectors(23520);
std::vector<std::uint8_t> modeReply(60);
std::vector<std::uint8_t> modeParameters(60);
// 0x10203 is large enough to fill all three length bytes (6 to 8) of SEND CUE SHEET with distinct
// values.
std::vector<std::uint8_t> cueSheet(0x10203);
std::vector<std::uint8_t> audio(3 * 2352);

const std::vector<CommandCase>& Commands()
{
    static const std::vector<CommandCase> cases = {
        {"TestUnitReady",
         [](transport::CommandChannel& c) { return TestUnitReady(c); },
         {0x00, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"RequestSense",
         [](transport::CommandChannel& c) { return RequestSense(c, senseReply); },
         {0x03, 0, 0, 0, 16, 0},
         SG_DXFER_FROM_DEV,
         16},
        {"Inquiry",
         [](transport::CommandChannel& c) { return Inquiry(c, inquiryReply); },
         {0x12, 0, 0, 0, 100, 0},
         SG_DXFER_FROM_DEV,
         100},
        {"StartStopEject",
         [](transport::CommandChannel& c) { return StartStopUnit(c, StartStopAction::Eject); },
         {0x1B, 0, 0, 0, 0x02, 0},
         SG_DXFER_NONE,
         0},
        {"StartStopLoad",
         [](transport::CommandChannel& c) { return StartStopUnit(c, StartStopAction::Load); },
         {0x1B, 0, 0, 0, 0x03, 0},
         SG_DXFER_NONE,
         0},
        {"StartStopStop",
         [](transport::CommandChannel& c) { return StartStopUnit(c, StartStopAction::Stop); },
         {0x1B, 0, 0, 0, 0x00, 0},
         SG_DXFER_NONE,
         0},
        {"AllowMediumRemoval",
         [](transport::CommandChannel& c) { return AllowMediumRemoval(c); },
         {0x1E, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"Write10Pregap",
         [](transport::CommandChannel& c) { return Write10(c, -150, 10, sectors); },
         {0x2A, 0, 0xFF, 0xFF, 0xFF, 0x6A, 0, 0x00, 0x0A, 0},
         SG_DXFER_TO_DEV,
         23520},
        {"Write10Program",
         [](transport::CommandChannel& c) { return Write10(c, 0x01020304, 0x0119, sectors); },
         {0x2A, 0, 0x01, 0x02, 0x03, 0x04, 0, 0x01, 0x19, 0},
         SG_DXFER_TO_DEV,
         23520},
        {"SynchronizeCache",
         [](transport::CommandChannel& c) { return SynchronizeCache(c); },
         {0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"ReadTocLba",
         [](transport::CommandChannel& c) { return ReadTocCommand(c, false, tocReply); },
         {0x43, 0x00, 0, 0, 0, 0, 0, 0x03, 0x24, 0},
         SG_DXFER_FROM_DEV,
         804},
        {"ReadTocMsf",
         [](transport::CommandChannel& c) { return ReadTocCommand(c, true, tocReply); },
         {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0},
         SG_DXFER_FROM_DEV,
         804},
        {"ReadDiscInformation",
         [](transport::CommandChannel& c) { return ReadDiscInformation(c, discReply); },
         {0x51, 0, 0, 0, 0, 0, 0, 0x00, 34, 0},
         SG_DXFER_FROM_DEV,
         34},
        {"ReadTrackInformation",
         [](transport::CommandChannel& c) { return ReadTrackInformation(c, trackReply); },
         {0x52, 0x01, 0x00, 0x00, 0x00, 0xFF, 0, 0x00, 16, 0},
         SG_DXFER_FROM_DEV,
         16},
        {"SendOpcInformation",
         [](transport::CommandChannel& c) { return SendOpcInformation(c); },
         {0x54, 0x01, 0, 0, 0, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"ModeSelect10",
         [](transport::CommandChannel& c) { return ModeSelect10(c, modeParameters); },
         {0x55, 0x10, 0, 0, 0, 0, 0, 0x00, 60, 0},
         SG_DXFER_TO_DEV,
         60},
        {"ModeSense10",
         [](transport::CommandChannel& c) { return ModeSense10(c, 0xC5, modeReply); },
         {0x5A, 0, 0x05, 0, 0, 0, 0, 0x00, 60, 0},
         SG_DXFER_FROM_DEV,
         60},
        {"SendCueSheet",
         [](transport::CommandChannel& c) { return SendCueSheet(c, cueSheet); },
         {0x5D, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0},
         SG_DXFER_TO_DEV,
         0x10203},
        {"BlankFull",
         [](transport::CommandChannel& c) { return Blank(c, BlankType::Full); },
         {0xA1, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"BlankMinimal",
         [](transport::CommandChannel& c) { return Blank(c, BlankType::Minimal); },
         {0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"SetCdSpeed12x",
         [](transport::CommandChannel& c) { return SetCdSpeed(c, 2124); },
         {0xBB, 0, 0xFF, 0xFF, 0x08, 0x4C, 0, 0, 0, 0, 0, 0},
         SG_DXFER_NONE,
         0},
        {"ReadCdGeneric",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Generic, 0x01012345, 3, 1, audio); },
         {0xBE, 0x00, 0x01, 0x01, 0x23, 0x45, 0, 0x00, 0x03, 0x10, 0, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
        {"Read10Toshiba",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Toshiba, 0x012345, 3, 0, audio); },
         {0x28, 0x00, 0, 0x01, 0x23, 0x45, 0, 0x00, 0x03, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
        {"Read10Yamaha",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Yamaha, 0x000010, 3, 2, audio); },
         {0x28, 0x40, 0, 0x00, 0x00, 0x10, 0, 0x00, 0x03, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
        {"ReadNec",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Nec, 0x012345, 3, 0, audio); },
         {0xD4, 0x00, 0, 0x01, 0x23, 0x45, 0, 0x00, 0x03, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
        {"ReadPlextor",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Plextor, 0x012345, 3, 0, audio); },
         {0xD8, 0x00, 0, 0x01, 0x23, 0x45, 0, 0, 0x00, 0x03, 0, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
        {"ReadSony",
         [](transport::CommandChannel& c) { return ReadCdDa(c, transport::ReaderType::Sony, 0x012345, 3, 0, audio); },
         {0xD8, 0x00, 0, 0x01, 0x23, 0x45, 0, 0, 0x00, 0x03, 0, 0},
         SG_DXFER_FROM_DEV,
         3 * 2352},
    };
    // The static table is built once. gtest's ValuesIn copies it when the suite is instantiated.
    return cases;
}

class CommandTable : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override
    {
        // The fake kernel holds one node, which the transport finds as device 0 during Init.
        kernel.Add("/dev/sr0");
        ASSERT_TRUE(transport.Init(0, true));
        // Init's own SG_IO calls are forgotten, so each case counts only the single call made by
        // the command under test.
        kernel.ForgetCalls();
    }

    test::FakeKernel kernel;
    transport::PassThroughTransport transport{transport::TransportOptions{}, kernel};
};

TEST_P(CommandTable, SendsTheExactHeader)
{
    const CommandCase& command = GetParam();
    command.send(transport);
    ASSERT_EQ(kernel.calls.size(), 1u);
    const test::SgIoCall& call = kernel.calls[0];
    EXPECT_EQ(call.cdb, command.cdb);
    EXPECT_EQ(call.direction, command.direction);
    EXPECT_EQ(call.length, command.length);
    // Every command must carry the same SG_IO timeout of 1000 × 1000, the milliseconds field of
    // the SG_IO header.
    EXPECT_EQ(call.timeout, 1000u * 1000u);
    // At least 14 bytes of sense room is enough for fixed-format sense up to the qualifier in byte
    // 13.
    EXPECT_GE(call.senseRoom, 14u);
}

INSTANTIATE_TEST_SUITE_P(AllCommands, CommandTable, ::testing::ValuesIn(Commands()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CommandTableData, WriteCarriesTheCallersBytes)
{
    test::FakeKernel kernel;
    kernel.Add("/dev/sr0");
    transport::PassThroughTransport transport{transport::TransportOptions{}, kernel};
    ASSERT_TRUE(transport.Init(0, true));
    std::vector<std::uint8_t> cue = {0x41, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(SendCueSheet(transport, cue).Good());
    // The fake kernel records the outgoing data. It must be exactly the caller's cue bytes, not
    // just data of the right length.
    EXPECT_EQ(kernel.calls.back().dataOut, cue);
}

// Results of both data directions: good, failed (host, driver, ioctl) and
// CHECK CONDITION, with the residue honoured.
struct ResultCase {
    const char* name;
    bool write;
    test::Reply reply;
    transport::ScsiStatus status;
    std::size_t transferred;
};

test::Reply WithHost(std::uint16_t host)
{
    // Starts from a good reply, so only the host status marks it as failed.
    test::Reply reply = test::Good();
    reply.hostStatus = host;
    return reply;
}

test::Reply WithDriver(std::uint16_t driver)
{
    test::Reply reply = test::Good();
    reply.driverStatus = driver;
    return reply;
}

test::Reply IoctlFails()
{
    // Starts from a default Reply, which has no data; only the ioctl itself fails.
    test::Reply reply;
    reply.ioctlFails = true;
    return reply;
}

test::Reply Busy()
{
    test::Reply reply;
    // 0x08 is the SCSI BUSY status, which the table expects to map to Failed.
    reply.status = 0x08;
    return reply;
}

test::Reply ShortRead()
{
    // Only 40 of the 100 INQUIRY bytes arrive, so the residue must lower the transferred count to
    // 40.
    test::Reply reply = test::Good(std::vector<std::uint8_t>(40, 0x11));
    return reply;
}

class CommandResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(CommandResults, MapsTheKernelAnswer)
{
    const ResultCase& c = GetParam();
    test::FakeKernel kernel;
    kernel.Add("/dev/sr0");
    transport::PassThroughTransport transport{transport::TransportOptions{}, kernel};
    ASSERT_TRUE(transport.Init(0, true));
    // The scripted reply answers the next SG_IO call, which is the command sent below.
    kernel.Node("/dev/sr0").script.push_back(c.reply);
    std::array<std::uint8_t, 100> reply{};
    const std::vector<std::uint8_t> data(2352 * 2, 0);
    // A write moves 2 × 2352 = 4704 bytes, and the read is a 100-byte INQUIRY.
    const transport::ScsiResult result = c.write ? Write10(transport, 0, 2, data) : Inquiry(transport, reply);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.transferred, c.transferred);
    // A CHECK CONDITION must put key 3 and code 0x0C both in the result and in what GetSense later
    // returns.
    if (c.status == transport::ScsiStatus::CheckCondition) {
        EXPECT_EQ(result.sense.Key(), 0x03);
        EXPECT_EQ(result.sense.Code(), 0x0C);
        EXPECT_EQ(transport.GetSense().Code(), 0x0C);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothDirections, CommandResults,
    ::testing::Values(
        ResultCase{"ReadGood", false, test::Good(std::vector<std::uint8_t>(100, 1)), transport::ScsiStatus::Good, 100},
        ResultCase{"ReadShort", false, ShortRead(), transport::ScsiStatus::Good, 40},
        ResultCase{"ReadCheck", false, test::CheckCondition(3, 0x0C, 0), transport::ScsiStatus::CheckCondition, 0},
        ResultCase{"ReadHostError", false, WithHost(0x07), transport::ScsiStatus::Failed, 0},
        ResultCase{"ReadDriverTimeout", false, WithDriver(0x06), transport::ScsiStatus::Failed, 0},
        ResultCase{"ReadIoctlFails", false, IoctlFails(), transport::ScsiStatus::Failed, 0},
        ResultCase{"ReadBusy", false, Busy(), transport::ScsiStatus::Failed, 0},
        ResultCase{"WriteGood", true, test::Good(), transport::ScsiStatus::Good, 4704},
        ResultCase{"WriteCheck", true, test::CheckCondition(3, 0x0C, 0), transport::ScsiStatus::CheckCondition, 4704},
        ResultCase{"WriteHostError", true, WithHost(0x03), transport::ScsiStatus::Failed, 4704},
        ResultCase{"WriteIoctlFails", true, IoctlFails(), transport::ScsiStatus::Failed, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace velomar::drive::mmc
