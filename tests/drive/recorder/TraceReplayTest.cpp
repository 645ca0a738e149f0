// A trace of a burn, written by the transport, replayed against a fresh image
// recorder: every command gets the same answer, and the recorder's own
// command log reads as the same lines.
#include <gtest/gtest.h>

#include <fstream>

#include "drive/recorder/DriverFixture.h"
#include "drive/recorder/MmcDriver.h"
#include "drive/transport/CommandLog.h"
#include "drive/transport/CommandTrace.h"

namespace velomar::drive::test {
namespace {

class TraceReplay : public DriverFixture<MmcDriver> {
protected:
    std::filesystem::path TraceFile() const { return bench_.temp / "trace.txt"; }

    std::vector<transport::CommandRecord> ReadTrace() const
    {
        std::vector<transport::CommandRecord> records;
        std::ifstream in(TraceFile());
        for (std::string line; std::getline(in, line);) {
            const transport::ParsedCommandLine parsed = transport::ParseCommandRecord(line);
            EXPECT_TRUE(parsed.error.empty()) << parsed.error;
            if (parsed.record) {
                records.push_back(*parsed.record);
            }
        }
        return records;
    }
};

// The line as the log shows it, without the time a command took.
std::string Timeless(transport::CommandRecord record)
{
    record.milliseconds = 0;
    return transport::FormatCommandRecord(record);
}

TEST_F(TraceReplay, ABurnTracedOnOneRecorderReplaysOnAnotherWithTheSameAnswers)
{
    Fill({300, 420});
    ASSERT_EQ(transport::CommandTrace::Start(TraceFile()), "");
    std::string error;
    const bool burned = BurnAll(error);
    transport::CommandTrace::Stop();
    ASSERT_TRUE(burned) << error;

    const std::vector<transport::CommandRecord> trace = ReadTrace();
    ASSERT_GT(trace.size(), 40u);
    EmulatedDrive replay(bench_.temp / "replayed");
    for (const transport::CommandRecord& record : trace) {
        std::vector<std::uint8_t> data(record.length, 0);
        std::copy(record.dataOut.begin(), record.dataOut.end(), data.begin());
        const transport::ScsiResult result = replay.Execute(record.cdb, record.direction, data);
        EXPECT_EQ(result.status, record.status) << Timeless(record);
        EXPECT_EQ(result.transferred, record.transferred) << Timeless(record);
    }
    const std::vector<LoggedCommand> log = replay.Log();
    ASSERT_EQ(log.size(), trace.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(Timeless(CommandRecordOf(log[i])), Timeless(trace[i])) << "command " << i;
    }
    EXPECT_TRUE(replay.LastImage().has_value()) << "the replayed burn finished a disc: " << replay.LastProblem();
}

}  // namespace
}  // namespace velomar::drive::test
