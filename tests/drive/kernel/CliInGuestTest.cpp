// velomar-cli devices, toc and rip inside the QEMU guest: the emulated drive
// is found as a reader, its table of contents read, an empty tray named, and
// a drive another program holds refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GuestSupport.h"
#include "drive/transport/DeviceHandle.h"
#include "drive/transport/DriveHold.h"
#include "drive/transport/SystemCalls.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::drive {
namespace {

using guest::GuestEmptyTray;
using guest::GuestWithDisc;

// The libraries that travel with velomar-cli are unpacked into the same folder, so that folder
// goes on LD_LIBRARY_PATH. The missing-CLI check uses EXPECT, so the run still goes ahead and its
// failure shows in the output.
test::ProgramResult RunCli(const std::string& args)
{
    const auto cli = guest::GuestCli();
    EXPECT_FALSE(cli.empty()) << "velomar-cli did not come into the guest";
    return test::RunProgram("LD_LIBRARY_PATH=" + test::ShellQuoted(cli.parent_path().string()) + " " +
                                test::ShellQuoted(cli.string()) + " " + args,
                            true);
}

// Returns an empty string when no line contains `part`, so callers can assert on emptiness.
std::string FirstLineWith(const std::string& text, const std::string& part)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) {
            return line;
        }
    }
    return {};
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

void ExpectTheDriveListedAsAReader()
{
    // The JSON output is expected to put each device on one line, so the drive's fields are
    // checked on the single line that holds its path.
    const auto result = RunCli("devices --json");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string drive = FirstLineWith(result.output, "\"path\": \"/dev/sr0\"");
    ASSERT_FALSE(drive.empty()) << result.output;
    EXPECT_TRUE(Has(drive, "{\"number\": 0,")) << drive;
    EXPECT_TRUE(Has(drive, "\"vendor\": \"QEMU\"")) << drive;
    EXPECT_TRUE(Has(drive, "\"product\": \"QEMU ")) << drive;
    EXPECT_TRUE(Has(drive, "\"writer\": false")) << drive;
    EXPECT_TRUE(Has(drive, "\"imageRecorder\": false")) << drive;
    EXPECT_TRUE(Has(drive, "\"driver\": \"\"")) << drive;
    // The drive must report a real address, not the "-" placeholder.
    EXPECT_FALSE(Has(drive, "\"address\": \"-\"")) << drive;
    // Besides the real drive at number 0, the listing must hold an image recorder at number 1.
    const std::string recorder = FirstLineWith(result.output, "\"imageRecorder\": true");
    EXPECT_TRUE(Has(recorder, "{\"number\": 1,")) << result.output;
}

TEST_F(GuestWithDisc, CliListsTheDriveAsAReader)
{
    ExpectTheDriveListedAsAReader();
}

TEST_F(GuestWithDisc, CliReadsTheTableOfContents)
{
    const auto result = RunCli("toc --device 0");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(Has(result.output, "Drive: QEMU QEMU ")) << result.output;
    EXPECT_TRUE(Has(result.output, "First track: 1\nLast track:  1\n")) << result.output;
    // The data disc has its single data track at LBA 0, shown as 00:02:00 because MSF counts 150
    // frames ahead of the LBA.
    EXPECT_TRUE(Has(result.output, "Track  1  LBA       0  MSF 00:02:00  data\n")) << result.output;
    const std::string leadOut = FirstLineWith(result.output, "Lead-out  LBA ");
    ASSERT_FALSE(leadOut.empty()) << result.output;
    // The number after the prefix must parse as a positive lead-out LBA, since the disc cannot be
    // empty.
    EXPECT_GT(std::stoi(leadOut.substr(std::string("Lead-out  LBA ").size())), 0) << leadOut;
}

// The hold is taken with the very code a rip, burn or erase runs, so this
// process stands for the first velomar-cli rip; a burner that locks only the
// generic node is met the same way.
TEST_F(GuestWithDisc, CliRipIsRefusedWhileAnotherProgramHoldsTheDrive)
{
    transport::SystemCalls& system = transport::LinuxSystemCalls();
    // TwinNode gives the generic node that belongs to /dev/sr0. The expected refusal message names
    // both nodes.
    const std::string generic = system.TwinNode("/dev/sr0");
    ASSERT_FALSE(generic.empty()) << "sysfs names no generic node of /dev/sr0";
    const std::string inUse = "The drive /dev/sr0 (" + generic + ") is in use by another program.";
    test::TempFolder output;
    const std::string rip = "rip --device 0 --tracks 1 -o " + test::ShellQuoted(output.Path().string());
    {
        // The hold lives until the end of this block. The second block must therefore see a drive
        // that no DriveHold holds.
        const transport::HoldOutcome first = transport::DriveHold::Take(system, "/dev/sr0");
        ASSERT_TRUE(first.Held()) << first.refusal;
        const auto refused = RunCli(rip);
        // A refused rip exits with 1, and the message names both device nodes.
        EXPECT_EQ(refused.exitCode, 1) << refused.output;
        EXPECT_TRUE(Has(refused.output, inUse)) << refused.output;
    }
    {
        // The second refusal comes from an exclusive lock on the generic node alone. The
        // DeviceHandle closes the node when the block ends, which releases the lock.
        const transport::SystemResult opened = system.Open(generic, false);
        ASSERT_TRUE(opened.Ok()) << opened.error;
        const transport::DeviceHandle burner(system, opened.value);
        ASSERT_TRUE(system.LockExclusive(burner.Fd()).Ok());
        EXPECT_TRUE(Has(RunCli(rip).output, inUse));
    }
    // With both holds gone, only the in-use message is checked for. The rip's exit code is not
    // checked here.
    const auto free = RunCli(rip);
    EXPECT_FALSE(Has(free.output, "in use by another program")) << free.output;
}

TEST_F(GuestEmptyTray, CliListsTheDriveAndSaysThereIsNoDisc)
{
    ExpectTheDriveListedAsAReader();
    const auto result = RunCli("toc --device 0");
    // With an empty tray, toc fails with exit code 1, and the message names the drive by vendor
    // and product.
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(Has(result.output, "There is no disc in QEMU QEMU ")) << result.output;
}

}  // namespace
}  // namespace velomar::drive
