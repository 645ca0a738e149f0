/*
 * Tests the tab-separated text line that a command record is written as and read back from, and
 * the trace that writes one such line for each command a transport carries. FormatCommandRecord
 * and ParseCommandRecord are checked on round trips, on the header and blank lines, and on
 * malformed fields. The trace tests put a ScriptedDevice behind a ScsiTransport, start
 * CommandTrace, send commands through Init and Execute, stop it, and read the file back with
 * ReadTrace. CommandTrace is driven by static Start and Stop calls, so its state is shared between
 * tests, and each test that starts it also stops it.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>

#include "drive/transport/CommandLog.h"
#include "drive/transport/CommandTrace.h"
#include "drive/transport/ScriptedChannel.h"
#include "drive/transport/ScsiTransport.h"
#include "support/OneDevice.h"
#include "support/TempFolder.h"

namespace velomar::drive::transport {
namespace {

using velomar::test::OneDevice;

using Bytes = std::vector<std::uint8_t>;

// A record with every field filled except the outgoing data, carrying an 18-byte sense made by
// SenseBytes. Its exact line is pinned further down, so changing any value here also means
// changing that expected text.
CommandRecord WriteRecord()
{
    CommandRecord record;
    record.device = "/dev/sr0";
    record.cdb = {0x2A, 0, 0xFF, 0xFF, 0xFF, 0x6A, 0, 0, 0x0A, 0};
    record.direction = DataDirection::Out;
    record.length = 23520;
    record.status = ScsiStatus::CheckCondition;
    record.sense = test::SenseBytes(0x03, 0x0C, 0x00);
    record.sense.resize(18);  // fixed-format sense
    record.transferred = 0;
    record.milliseconds = 17;
    return record;
}

// The three records cover the shapes a line can take: CHECK CONDITION with sense and no data,
// outgoing data with no time, and incoming data shorter than the length asked for. Each must
// format to one line, parse back, and compare equal field by field.
TEST(CommandLog, ALineReadsBackAsTheRecordItWasMadeFrom)
{
    CommandRecord cueSheet;
    cueSheet.device = "Velomar image recorder";
    cueSheet.cdb = {0x5D, 0, 0, 0, 0, 0, 0, 0, 0x20, 0};
    cueSheet.direction = DataDirection::Out;
    cueSheet.length = 32;
    cueSheet.dataOut = Bytes(32, 0x41);
    cueSheet.transferred = 32;
    CommandRecord inquiry;
    inquiry.device = "/dev/sg1";
    inquiry.cdb = {0x12, 0, 0, 0, 100, 0};
    inquiry.direction = DataDirection::In;
    inquiry.length = 100;
    inquiry.transferred = 36;
    inquiry.milliseconds = 2;
    for (const CommandRecord& record : {WriteRecord(), cueSheet, inquiry}) {
        const std::string line = FormatCommandRecord(record);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // The parser must accept a line that still ends in its newline.
        const ParsedCommandLine parsed = ParseCommandRecord(line + "\n");
        ASSERT_TRUE(parsed.record) << parsed.error << ": " << line;
        EXPECT_EQ(*parsed.record, record) << line;
    }
    // The fields in order, separated by tabs: device, CDB in upper-case hex, direction, length,
    // status as a number, sense in hex, transferred, milliseconds, and the outgoing data, written
    // as - when there is none.
    EXPECT_EQ(FormatCommandRecord(WriteRecord()),
              "/dev/sr0\t2A00FFFFFF6A00000A00\tout\t23520\t2\t700003000000000A000000000C0000000000\t0\t17\t-");
}

TEST(CommandLog, CommentsAndEmptyLinesAreNoRecords)
{
    // The file header, an empty line and a bare line ending each give neither a record nor an
    // error, so a reader can pass every line of a trace file to the parser.
    for (const std::string_view line : {std::string_view(kCommandLogHeader), std::string_view(""),
                                        std::string_view("\r\n")}) {
        const ParsedCommandLine parsed = ParseCommandRecord(line);
        EXPECT_FALSE(parsed.record);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    }
}

TEST(CommandLog, MalformedLinesAreRefusedWithTheirReason)
{
    const std::string good = FormatCommandRecord(WriteRecord());
    // Splits the good line on tabs, replaces one field by index (0 device, 1 CDB, 2 direction, 3
    // length, 4 status, 5 sense, 6 transferred, 7 milliseconds) and joins it again, so each bad
    // line differs from a valid one in exactly one place.
    const auto replaced = [&](std::size_t field, const std::string& value) {
        std::vector<std::string> fields;
        std::stringstream stream(good);
        for (std::string part; std::getline(stream, part, '\t');) {
            fields.push_back(part);
        }
        fields.at(field) = value;
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            line += (i > 0 ? "\t" : "") + fields[i];
        }
        return line;
    };
    // In order: too few fields, one field too many, an empty CDB, an odd count of hex digits,
    // non-hex digits, a 17-byte CDB, then an unknown direction, length, status, sense, transferred
    // count and time.
    const std::vector<std::string> bad = {
        "/dev/sr0\t00\tnone",
        good + "\textra",
        replaced(1, "-"),
        replaced(1, "2A0"),
        replaced(1, "ZZ"),
        replaced(1, std::string(34, '0')),
        replaced(2, "both"),
        replaced(3, "many"),
        replaced(4, "3"),
        replaced(5, "7G"),
        replaced(6, "-1"),
        replaced(7, "1.5"),
    };
    for (const std::string& line : bad) {
        const ParsedCommandLine parsed = ParseCommandRecord(line);
        EXPECT_FALSE(parsed.record) << line;
        EXPECT_FALSE(parsed.error.empty()) << line;
    }
    // Every field is well formed here, but the outgoing data is longer than the stated length, and
    // the parser must still refuse it.
    CommandRecord tooMuchData = WriteRecord();
    tooMuchData.length = 2;
    tooMuchData.dataOut = {1, 2, 3};
    EXPECT_FALSE(ParseCommandRecord(FormatCommandRecord(tooMuchData)).record);
}

// A device that answers from a script, for the transport to carry commands to.
class ScriptedDevice final : public ScsiDevice {
public:
    std::string Path() const override { return "/dev/sr7"; }
    OpenOutcome Open() override { return OpenOutcome{true, false, {}}; }
    void Close() override {}
    std::optional<DeviceAddress> Address() override { return std::nullopt; }
    // Every command goes to the script, which answers Good with no data once its queued answers
    // run out.
    ScsiResult Execute(const ScsiCommand& command) override { return channel.Execute(command); }

    test::ScriptedChannel channel;
};

// A line that fails to parse is reported together with its text. Lines that parse to no record,
// such as the header, are skipped.
std::vector<CommandRecord> ReadTrace(const std::filesystem::path& file)
{
    std::vector<CommandRecord> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const ParsedCommandLine parsed = ParseCommandRecord(line);
        EXPECT_TRUE(parsed.error.empty()) << parsed.error << ": " << line;
        if (parsed.record) {
            records.push_back(*parsed.record);
        }
    }
    return records;
}

// A run that sends no command (info, convert) leaves the trace of the run
// before it alone; the first command sent replaces it.
TEST(CommandTrace, TheFileIsReplacedOnlyByTheFirstCommand)
{
    velomar::test::TempFolder temp;
    const auto file = temp / "trace.txt";
    velomar::test::WriteFile(file, "the last burn's trace\n");
    // Started and stopped with no command in between, so the old contents must survive.
    ASSERT_EQ(CommandTrace::Start(file), "");
    CommandTrace::Stop();
    EXPECT_EQ(velomar::test::ReadFile(file), "the last burn's trace\n");

    const auto device = std::make_shared<ScriptedDevice>();
    ScsiTransport transport(TransportOptions{1, ReaderType::Generic}, std::make_shared<OneDevice>(device));
    ASSERT_EQ(CommandTrace::Start(file), "");
    // Init sends its probe commands through the transport, and the first of them replaces the old
    // file.
    transport.Init(0, false);
    CommandTrace::Stop();
    EXPECT_EQ(velomar::test::ReadFile(file).find("the last burn's trace"), std::string::npos);
    EXPECT_FALSE(ReadTrace(file).empty());

    // A folder that does not exist makes Start fail before any command is sent.
    EXPECT_NE(CommandTrace::Start(temp / "missing" / "trace.txt"), "") << "an unwritable place is said at once";
    CommandTrace::Stop();
}

TEST(CommandTrace, WritesEveryCommandTheTransportCarriesProbeIncluded)
{
    velomar::test::TempFolder temp;
    const auto device = std::make_shared<ScriptedDevice>();
    ScsiTransport transport(TransportOptions{1, ReaderType::Generic}, std::make_shared<OneDevice>(device));
    ASSERT_EQ(CommandTrace::Start(temp / "trace.txt"), "");
    transport.Init(0, false);
    // The commands Init sent are counted so that the two commands below can be found at fixed
    // positions after the probe lines.
    const std::size_t probeCommands = device->channel.sentCommands.size();
    // Queued answers are used in order. This one goes to the ready check, the empty one after it
    // goes to the cue sheet write, and the ready check sent after Stop gets the script's default.
    device->channel.Answer({ScsiStatus::CheckCondition, {}, test::SenseBytes(0x02, 0x3A, 0x01)});
    const Bytes cueSheet(16, 0x01);
    device->channel.Answer({});
    const std::array<std::uint8_t, 10> cueCdb = {0x5D, 0, 0, 0, 0, 0, 0, 0, 16, 0};
    const std::array<std::uint8_t, 6> ready = {0, 0, 0, 0, 0, 0};
    transport.Execute(ScsiCommand::NoData(ready));
    transport.Execute(ScsiCommand::Write(cueCdb, cueSheet));
    CommandTrace::Stop();
    // Sent after Stop, so it must not reach the file.
    transport.Execute(ScsiCommand::NoData(ready));

    const std::vector<CommandRecord> records = ReadTrace(temp / "trace.txt");
    ASSERT_EQ(records.size(), probeCommands + 2) << "one line per command up to the stop, none after";
    EXPECT_EQ(records.front().cdb[0], 0x12) << "the INQUIRY of the enumeration";
    const CommandRecord& notReady = records[probeCommands];
    EXPECT_EQ(notReady.device, "/dev/sr7");
    EXPECT_EQ(notReady.cdb, Bytes(ready.begin(), ready.end()));
    EXPECT_EQ(notReady.status, ScsiStatus::CheckCondition);
    EXPECT_EQ(SenseData::FromDevice(notReady.sense).Code(), 0x3A);
    const CommandRecord& sent = records.back();
    EXPECT_EQ(sent.direction, DataDirection::Out);
    EXPECT_EQ(sent.length, 16u);
    EXPECT_EQ(sent.transferred, 16u);
    EXPECT_EQ(sent.dataOut, cueSheet);
}

TEST(CommandTrace, AFileThatCannotBeWrittenIsRefusedWithItsName)
{
    const std::string problem = CommandTrace::Start("/nonexistent-folder/trace.txt");
    // The refusal names the path, and no trace is left running.
    EXPECT_NE(problem.find("/nonexistent-folder/trace.txt"), std::string::npos) << problem;
    EXPECT_FALSE(CommandTrace::Running());
}

}  // namespace
}  // namespace velomar::drive::transport
