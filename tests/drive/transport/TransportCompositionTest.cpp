// A transport lists devices of several back-ends, the kernel's first, and
// carries one command at a time to a device whatever thread sends it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "drive/mmc/MmcCommands.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/PassThroughTransport.h"
#include "support/FakeKernel.h"
#include "support/OneDevice.h"

namespace velomar::drive::transport {
namespace {

using velomar::test::OneDevice;

// A device in the program that answers INQUIRY as a writer and notes any
// command that starts while another is running.
class InProgramDevice final : public ScsiDevice {
public:
    // Returns fixed identity data so the transport can list this device beside kernel nodes
    // without any probing failing.
    std::string Path() const override { return "in-program"; }
    OpenOutcome Open() override { return {true, false, ""}; }
    void Close() override {}
    // Host adapter 9 lets the test tell this record's address apart from the kernel drive's.
    std::optional<DeviceAddress> Address() override { return DeviceAddress{9, 0, 1, 0}; }

    ScsiResult Execute(const ScsiCommand& command) override
    {
        // fetch_add returns the previous count, so a nonzero value means another Execute was
        // already inside this method on some thread.
        if (running_.fetch_add(1) != 0) {
            overlaps.fetch_add(1);
        }
        // Yielding widens the window in which a second caller could enter, making unserialised
        // access likely to show up as an overlap.
        for (int i = 0; i < 50; ++i) {
            std::this_thread::yield();
        }
        ScsiResult result = Answer(command);
        // The running count drops before the command is tallied, so a later caller entering after
        // this point is not an overlap.
        running_.fetch_sub(1);
        commands.fetch_add(1);
        return result;
    }

    // Counts Execute calls that began while another was still running; the concurrency test
    // expects zero.
    std::atomic<int> overlaps{0};
    std::atomic<int> commands{0};

private:
    // Answers 0x12 with a 36-byte reply, space-filled, byte 0 set to 0x05 and bytes 8 to 15 set to
    // the vendor text. It answers 0x5A with a fixed 12-byte reply. Any other command, or a buffer
    // too small, gets Good with no data.
    static ScsiResult Answer(const ScsiCommand& command)
    {
        ScsiResult result;
        result.status = ScsiStatus::Good;
        if (command.cdb[0] == 0x12 && command.dataIn.size() >= 36) {
            std::fill(command.dataIn.begin(), command.dataIn.begin() + 36, std::uint8_t{' '});
            command.dataIn[0] = 0x05;
            // Eight characters are copied, so the string's terminating zero is left out and the
            // vendor field stays space-padded.
            std::copy_n("VELOMAR ", 8, command.dataIn.begin() + 8);
            result.transferred = 36;
        } else if (command.cdb[0] == 0x5A && command.dataIn.size() >= 12) {
            const std::uint8_t reply[] = {0, 10, 0, 0, 0, 0, 0, 0, 0x2A, 2, 0, 0x01};
            std::copy(std::begin(reply), std::end(reply), command.dataIn.begin());
            result.transferred = sizeof(reply);
        }
        return result;
    }

    std::atomic<int> running_{0};
};

TEST(TransportComposition, ExtraBackEndIsListedAfterTheKernelDrives)
{
    test::FakeKernel kernel;
    // The empty node still counts as a writer, since it takes index 0 of the two writers listed
    // below.
    kernel.Add("/dev/sr0", {});
    auto device = std::make_shared<InProgramDevice>();
    PassThroughTransport transport(TransportOptions{}, kernel);
    transport.AddProvider(std::make_shared<OneDevice>(device));
    // Index 1 in the writer list is the in-program device, so the TestReady below must reach it
    // and not the kernel.
    ASSERT_TRUE(transport.Init(1, true));

    ASSERT_EQ(transport.Writers().size(), 2u);
    EXPECT_EQ(transport.Writers()[0].path, "/dev/sr0");
    EXPECT_EQ(transport.Writers()[1].path, "in-program");
    EXPECT_EQ(transport.Writers()[1].vendor, "VELOMAR ");
    EXPECT_EQ(transport.Writers()[1].hostAdapter, 9);
    // Calls made while probing are cleared so the check below sees only the one ready test.
    kernel.ForgetCalls();
    const int before = device->commands.load();
    EXPECT_EQ(mmc::TestReady(transport).end, mmc::ReadyEnd::Ready);
    EXPECT_EQ(device->commands.load(), before + 1);
    EXPECT_TRUE(kernel.calls.empty());
}

TEST(TransportComposition, TheBackEndAloneServesWhenTheKernelHasNoDrive)
{
    test::FakeKernel kernel;
    auto device = std::make_shared<InProgramDevice>();
    PassThroughTransport transport(TransportOptions{}, kernel);
    transport.AddProvider(std::make_shared<OneDevice>(device));
    // Index 3 is out of range for a list of one, so selection falls back to index 0.
    ASSERT_TRUE(transport.Init(3, true));
    EXPECT_EQ(transport.SelectedIndex(), 0);
    EXPECT_EQ(transport.SelectedRecord()->path, "in-program");
}

TEST(TransportComposition, CommandsFromManyThreadsAndTwoTransportsNeverOverlap)
{
    test::FakeKernel kernel;
    auto device = std::make_shared<InProgramDevice>();
    // Both transports share one device object, so serialisation has to hold across transports and
    // not only within one.
    PassThroughTransport recorder(TransportOptions{}, kernel);
    PassThroughTransport reader(TransportOptions{}, kernel);
    recorder.AddProvider(std::make_shared<OneDevice>(device));
    reader.AddProvider(std::make_shared<OneDevice>(device));
    ASSERT_TRUE(recorder.Init(0, true));
    ASSERT_TRUE(reader.Init(0, false));
    {
        std::vector<std::jthread> senders;
        for (ScsiTransport* transport : {&recorder, &recorder, &reader, &reader}) {
            senders.emplace_back([transport] {
                for (int i = 0; i < 200; ++i) {
                    mmc::TestUnitReady(*transport);
                }
            });
        }
    }
    EXPECT_EQ(device->overlaps.load(), 0);
}

}  // namespace
}  // namespace velomar::drive::transport
