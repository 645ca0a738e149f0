// The pass-through and generic SCSI transports against the fake kernel:
// enumeration, selection, reads with retries, ejecting and opening rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "drive/transport/GenericScsiTransport.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/PassThroughTransport.h"
#include "support/FakeKernel.h"
#include "support/RecordingPresenter.h"

namespace velomar::drive::transport {
namespace {

using test::FakeKernel;
using test::FakeNode;

// Builds a fake node that answers as a plain drive of this product, identifying as a writer or
// not.
FakeNode Drive(const std::string& product, bool writer)
{
    FakeNode node;
    node.responder = test::PlainDrive({"MAKER", product, "1.0", writer});
    return node;
}

class PassThrough : public ::testing::Test {
protected:
    // The retry count defaults to 5 so most tests get the usual number of attempts; read tests
    // pass other counts to check retries.
    PassThroughTransport Make(int retryTimes = 5)
    {
        return PassThroughTransport(TransportOptions{retryTimes, ReaderType::Generic}, kernel);
    }

    FakeKernel kernel;
};

TEST_F(PassThrough, ListsDrivesWithIdentityAddressAndWriterFlag)
{
    FakeNode reader = Drive("DVD-ROM READER", false);
    reader.host = 1;
    reader.target = 2;
    reader.lun = 3;
    kernel.Add("/dev/sr0", reader);
    kernel.Add("/dev/sr1", Drive("CRW1232", true));
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, false));

    ASSERT_EQ(transport.AllDevices().size(), 2u);
    const DeviceRecord& first = transport.AllDevices()[0];
    // Identity fields keep their fixed INQUIRY widths, space-padded: 8 for vendor, 16 for product
    // and 4 for revision.
    EXPECT_EQ(first.vendor, "MAKER   ");
    EXPECT_EQ(first.product, "DVD-ROM READER  ");
    EXPECT_EQ(first.revision, "1.0 ");
    EXPECT_EQ(first.path, "/dev/sr0");
    EXPECT_EQ(first.hostAdapter, 1);
    EXPECT_EQ(first.target, 2);
    EXPECT_EQ(first.lun, 3);
    EXPECT_FALSE(first.writer);
    ASSERT_EQ(transport.Writers().size(), 1u);
    EXPECT_EQ(transport.Writers()[0].path, "/dev/sr1");
}

TEST_F(PassThrough, KeepsAtMostEightDrives)
{
    // Nine nodes sr0 to sr8 are offered; the cap keeps the first eight, so sr8 is dropped.
    for (int i = 0; i < 9; ++i) {
        kernel.Add("/dev/sr" + std::to_string(i));
    }
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, false));
    EXPECT_EQ(transport.AllDevices().size(), 8u);
    EXPECT_EQ(transport.AllDevices().back().path, "/dev/sr7");
}

TEST_F(PassThrough, DrivesAreClosedAfterProbingAndTheSelectedOneStaysOpen)
{
    kernel.Add("/dev/sr0");
    kernel.Add("/dev/sr1");
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(1, true));
    // Both drives were opened to probe, but only the selected sr1 keeps a handle.
    EXPECT_EQ(kernel.OpenHandles(), 1);
    transport.CloseDevice();
    EXPECT_EQ(kernel.OpenHandles(), 0);
}

struct IndexCase {
    int requested;
    bool writerList;
    int selected;
    const char* path;
};

class InitIndex : public ::testing::TestWithParam<IndexCase> {};

// Three drives of which only the second and third write.
TEST_P(InitIndex, SelectsWithinTheAddressedList)
{
    // With the writer list, the index counts writers only: index 0 is sr1, because sr0 cannot
    // write. An index out of range, 2 or -1, falls back to 0. With the full list, 2 is sr2, and 3
    // is out of range among three drives, so it falls back to sr0.
    const IndexCase c = GetParam();
    FakeKernel kernel;
    kernel.Add("/dev/sr0", Drive("READER", false));
    kernel.Add("/dev/sr1", Drive("WRITER A", true));
    kernel.Add("/dev/sr2", Drive("WRITER B", true));
    PassThroughTransport transport(TransportOptions{}, kernel);
    ASSERT_TRUE(transport.Init(c.requested, c.writerList));
    EXPECT_EQ(transport.SelectedIndex(), c.selected);
    ASSERT_NE(transport.SelectedRecord(), nullptr);
    EXPECT_EQ(transport.SelectedRecord()->path, c.path);
    // After probing is cleared, exactly one call on the selected path shows that commands go to
    // the chosen drive.
    kernel.ForgetCalls();
    mmc::TestReady(transport);
    ASSERT_EQ(kernel.calls.size(), 1u);
    EXPECT_EQ(kernel.calls[0].path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InitIndex,
    ::testing::Values(IndexCase{0, true, 0, "/dev/sr1"}, IndexCase{1, true, 1, "/dev/sr2"},
                      // An index valid among all drives but not among the writers.
                      IndexCase{2, true, 0, "/dev/sr1"}, IndexCase{-1, true, 0, "/dev/sr1"},
                      IndexCase{2, false, 2, "/dev/sr2"}, IndexCase{3, false, 0, "/dev/sr0"}));

TEST_F(PassThrough, InitFailsWithoutWriters)
{
    kernel.Add("/dev/sr0", Drive("READER", false));
    PassThroughTransport transport = Make();
    // The only drive reads but does not write, so a writer list is empty and Init fails with
    // nothing selected.
    EXPECT_FALSE(transport.Init(0, true));
    EXPECT_EQ(transport.SelectedRecord(), nullptr);
    // With no drive selected, Execute reports Failed instead of sending the command anywhere.
    EXPECT_EQ(transport.Execute(ScsiCommand::NoData(mmc::TestUnitReadyCdb().View())).status, ScsiStatus::Failed);
}

TEST_F(PassThrough, OpensReadOnlyWhenWritingIsRefusedAndSaysWhy)
{
    FakeNode node = Drive("CRW1232", true);
    node.mayWrite = false;
    // Writing is refused because of the node's group ownership, which the problem text below must
    // explain.
    node.ownership = {"cdrom", false, true};
    kernel.Add("/dev/sr0", node);
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));

    const auto readWrite =
        std::count(kernel.opens.begin(), kernel.opens.end(), std::pair<std::string, bool>{"/dev/sr0", true});
    const auto readOnly =
        std::count(kernel.opens.begin(), kernel.opens.end(), std::pair<std::string, bool>{"/dev/sr0", false});
    // At least one read-write open and at least one read-only open show that the transport retried
    // read-only after being refused.
    EXPECT_GE(readWrite, 1);
    EXPECT_GE(readOnly, 1);
    const std::string& problem = transport.Writers()[0].problem;
    EXPECT_NE(problem.find("/dev/sr0"), std::string::npos) << problem;
    EXPECT_NE(problem.find("for writing"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\"cdrom\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("not a member"), std::string::npos) << problem;
    EXPECT_EQ(transport.LastProblem(), problem);
}

TEST_F(PassThrough, UnopenableDriveKeepsAnEmptyRecordAndFailsSelection)
{
    FakeNode locked;
    locked.mayRead = false;
    locked.mayWrite = false;
    kernel.Add("/dev/sr0", locked);
    kernel.Add("/dev/sr1", Drive("READER", false));
    PassThroughTransport transport = Make();
    // Index 0 is the locked drive, so Init fails, yet the drive keeps an empty record carrying the
    // open error, so indexes stay stable.
    EXPECT_FALSE(transport.Init(0, false));
    ASSERT_EQ(transport.AllDevices().size(), 2u);
    EXPECT_TRUE(transport.AllDevices()[0].Empty());
    EXPECT_NE(transport.AllDevices()[0].problem.find("Cannot open /dev/sr0:"), std::string::npos);
    EXPECT_NE(transport.LastProblem().find("/dev/sr0"), std::string::npos);
    EXPECT_EQ(transport.Execute(ScsiCommand::NoData(mmc::TestUnitReadyCdb().View())).status, ScsiStatus::Failed);

    // Selecting a drive that opens works; selecting the locked one again
    // fails and leaves the working one current.
    ASSERT_TRUE(transport.Select(1));
    // A failed Select leaves the earlier selection in place rather than clearing it.
    EXPECT_FALSE(transport.Select(0));
    EXPECT_EQ(transport.SelectedIndex(), 1);
}

TEST_F(PassThrough, EjectAllowsMediumRemovalFirst)
{
    kernel.Add("/dev/sr0");
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    kernel.ForgetCalls();
    EXPECT_EQ(transport.Eject(), ScsiStatus::Good);
    // Eject sends two commands in this order: allow medium removal first, then the eject with 0x02
    // in byte 4.
    ASSERT_EQ(kernel.calls.size(), 2u);
    EXPECT_EQ(kernel.calls[0].cdb, (std::vector<std::uint8_t>{0x1E, 0, 0, 0, 0x00, 0}));
    EXPECT_EQ(kernel.calls[1].cdb, (std::vector<std::uint8_t>{0x1B, 0, 0, 0, 0x02, 0}));
}

TEST_F(PassThrough, EjectAndReleaseClosesTheDevice)
{
    kernel.Add("/dev/sr0");
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    EXPECT_TRUE(mmc::EjectAndRelease(transport));
    // EjectAndRelease leaves no handle open; the next command reopens the selected drive by
    // itself.
    EXPECT_EQ(kernel.OpenHandles(), 0);
    // The next command opens it again.
    EXPECT_EQ(mmc::TestReady(transport).end, mmc::ReadyEnd::Ready);
    EXPECT_EQ(kernel.OpenHandles(), 1);
}

TEST_F(PassThrough, CheckConditionOfEighteenSenseBytesStoresThemAll)
{
    kernel.Add("/dev/sr0");
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    test::Reply reply = test::CheckCondition(5, 0x24, 0x00);
    // Bytes 14 to 17 are marked so the checks on bytes 14 and 17 show that the whole 18-byte sense
    // was copied, not a shorter prefix.
    std::fill(reply.sense.begin() + 14, reply.sense.end(), std::uint8_t{0xEE});
    kernel.Node("/dev/sr0").script.push_back(reply);
    const ScsiResult result = transport.Execute(ScsiCommand::NoData(mmc::TestUnitReadyCdb().View()));
    ASSERT_EQ(result.status, ScsiStatus::CheckCondition);
    const SenseData sense = transport.GetSense();
    EXPECT_EQ(sense.length, 18u);
    EXPECT_EQ(sense.Key(), 5);
    EXPECT_EQ(sense.Code(), 0x24);
    EXPECT_EQ(sense.bytes[14], 0xEE);
    EXPECT_EQ(sense.bytes[17], 0xEE);
}

// Reads of CD-DA and the table of contents.
class Reads : public PassThrough {
protected:
    // Each read test works on one default drive at sr0.
    void SetUp() override { kernel.Add("/dev/sr0"); }

    std::vector<std::uint8_t> Sectors(std::size_t count, std::uint8_t fill)
    {
        // Returns count sectors of CD-DA filled with one byte value, so tests can tell whose data
        // ended up in the buffer.
        return std::vector<std::uint8_t>(count * kCdDaSectorBytes, fill);
    }
};

TEST_F(Reads, RetryTimesZeroMeansFiveAttempts)
{
    PassThroughTransport transport = Make(0);
    ASSERT_TRUE(transport.Init(0, true));
    // Every READ CD ends in CHECK CONDITION, so the count of 0xBE commands equals the number of
    // attempts.
    kernel.Node("/dev/sr0").responder = [](const auto&) { return test::CheckCondition(3, 0x11, 0x05); };
    kernel.ForgetCalls();
    std::vector<std::uint8_t> buffer(kCdDaSectorBytes);
    EXPECT_FALSE(transport.ReadAudio({0, 1, buffer}));
    EXPECT_EQ(kernel.CountOf(0xBE), 5u);
}

TEST_F(Reads, ReadCdEndingInCheckConditionIsRetriedThenFailsWithACleanBuffer)
{
    PassThroughTransport transport = Make(3);
    ASSERT_TRUE(transport.Init(0, true));
    // The device answers CHECK CONDITION but leaves data behind; the caller
    // must see neither it nor what the buffer held before.
    kernel.Node("/dev/sr0").responder = [this](const auto&) {
        test::Reply reply = test::CheckCondition(3, 0x11, 0x05);
        reply.data = Sectors(2, 0x5A);
        return reply;
    };
    kernel.ForgetCalls();
    std::vector<std::uint8_t> buffer = Sectors(2, 0xC3);
    // The read is tried three times, as Make(3) asks; on final failure the buffer is zeroed,
    // neither the device's 0x5A bytes nor the earlier 0xC3.
    EXPECT_FALSE(transport.ReadAudio({1000, 2, buffer}));
    EXPECT_EQ(kernel.CountOf(0xBE), 3u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(Reads, ShortTransferIsAFailureAndARetrySucceeds)
{
    PassThroughTransport transport = Make(5);
    ASSERT_TRUE(transport.Init(0, true));
    test::Reply shortReply = test::Good(Sectors(1, 0x22));
    test::Reply hostError = test::Good(Sectors(2, 0x33));
    // A nonzero host status fails the attempt even though the SCSI status is Good and the data
    // arrived in full.
    hostError.hostStatus = 0x07;
    auto& script = kernel.Node("/dev/sr0").script;
    // The first reply carries one sector for a two-sector read and fails as short; the second
    // fails on host status; the third succeeds, so 3 commands are sent.
    script.push_back(shortReply);
    script.push_back(hostError);
    script.push_back(test::Good(Sectors(2, 0x44)));
    kernel.ForgetCalls();
    std::vector<std::uint8_t> buffer = Sectors(2, 0);
    EXPECT_TRUE(transport.ReadAudio({0, 2, buffer}));
    EXPECT_EQ(kernel.CountOf(0xBE), 3u);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0x44; }));
}

TEST_F(Reads, ReadAudioUsesTheReaderTypeAndTheDrivesLun)
{
    kernel.Node("/dev/sr0").lun = 1;
    PassThroughTransport transport(TransportOptions{5, ReaderType::Plextor}, kernel);
    ASSERT_TRUE(transport.Init(0, true));
    kernel.Node("/dev/sr0").responder = [this](const auto&) { return test::Good(Sectors(4, 1)); };
    kernel.ForgetCalls();
    std::vector<std::uint8_t> buffer = Sectors(4, 0);
    EXPECT_TRUE(transport.ReadAudio({0x20, 4, buffer}));
    ASSERT_EQ(kernel.calls.size(), 1u);
    // With ReaderType Plextor the read uses opcode 0xD8. Byte 1 is 0x20, LUN 1 in its top three
    // bits; bytes 2 to 5 hold LBA 0x20, and bytes 6 to 9 hold the count 4.
    EXPECT_EQ(kernel.calls[0].cdb, (std::vector<std::uint8_t>{0xD8, 0x20, 0, 0, 0, 0x20, 0, 0, 0, 4, 0, 0}));
    EXPECT_EQ(kernel.calls[0].length, 4 * kCdDaSectorBytes);
}

TEST_F(Reads, ReadAudioRefusesABufferTooSmall)
{
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    kernel.ForgetCalls();
    std::vector<std::uint8_t> buffer = Sectors(1, 0);
    // Two sectors are asked for with room for one, so the read is refused before any command
    // reaches the kernel.
    EXPECT_FALSE(transport.ReadAudio({0, 2, buffer}));
    EXPECT_TRUE(kernel.calls.empty());
}

std::vector<std::uint8_t> TocOfTwoTracks()
{
    // The length field counts bytes after itself: 2 header bytes plus three 8-byte descriptors
    // make 26, so 28 bytes in all. Track 2 starts at 0x4000 and the lead-out 0xAA at 0x8000.
    return {0x00, 0x1A, 1, 2,                          // 26 bytes follow, tracks 1-2
            0x10, 1,    0, 0, 0x00, 0x00, 0x00, 0x00,  // track 1 at LBA 0
            0x10, 2,    0, 0, 0x00, 0x00, 0x40, 0x00,  // track 2
            0x10, 0xAA, 0, 0, 0x00, 0x00, 0x80, 0x00};
}

TEST_F(Reads, TocShorterThanTheBufferIsWholeWhenItsLengthSaysSo)
{
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    kernel.Node("/dev/sr0").script.push_back(test::Good(TocOfTwoTracks()));
    std::array<std::uint8_t, kTocBufferLength> toc;
    toc.fill(0x77);
    // The reply is shorter than the buffer, but its length field accounts for all 28 bytes, so it
    // counts as whole. The rest of the buffer is zeroed, not left at 0x77.
    ASSERT_TRUE(transport.ReadToc(toc, true));
    const std::vector<std::uint8_t> expected = TocOfTwoTracks();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), toc.begin()));
    EXPECT_TRUE(std::all_of(toc.begin() + 28, toc.end(), [](std::uint8_t b) { return b == 0; }));
    // Passing true to ReadToc sets 0x02 in CDB byte 1.
    EXPECT_EQ(kernel.calls.back().cdb[1], 0x02);
}

TEST_F(Reads, TocWhoseLengthClaimsMoreThanArrivedIsRetriedAndRefused)
{
    PassThroughTransport transport = Make(2);
    ASSERT_TRUE(transport.Init(0, true));
    std::vector<std::uint8_t> lying = TocOfTwoTracks();
    // The length now claims 254 bytes follow while only 28 arrive, so every attempt is refused and
    // the buffer ends zeroed.
    lying[1] = 0xFE;
    kernel.Node("/dev/sr0").responder = [lying](const auto&) { return test::Good(lying); };
    kernel.ForgetCalls();
    std::array<std::uint8_t, kTocBufferLength> toc{};
    EXPECT_FALSE(transport.ReadToc(toc, false));
    EXPECT_EQ(kernel.CountOf(0x43), 2u);
    EXPECT_TRUE(std::all_of(toc.begin(), toc.end(), [](std::uint8_t b) { return b == 0; }));
}

using velomar::test::RecordingPresenter;

class Generic : public ::testing::Test {
protected:
    // The presenter is shared by every transport a test makes, so message counts add up across
    // them.
    GenericScsiTransport Make() { return GenericScsiTransport(TransportOptions{}, &presenter, kernel); }

    FakeKernel kernel;
    RecordingPresenter presenter;
};

TEST_F(Generic, ListsOnlyCdRomDevicesAddressedByTheKernel)
{
    FakeNode disk;
    // Type 0 is not a CD-ROM, so this node is left out of the list without any message.
    disk.scsiType = 0;
    kernel.Add("/dev/sg0", disk);
    FakeNode writer = Drive("CRW1232", true);
    writer.host = 2;
    writer.target = 4;
    writer.lun = 0;
    kernel.Add("/dev/sg1", writer);
    GenericScsiTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    ASSERT_EQ(transport.AllDevices().size(), 1u);
    EXPECT_EQ(transport.AllDevices()[0].path, "/dev/sg1");
    EXPECT_EQ(transport.AllDevices()[0].hostAdapter, 2);
    EXPECT_EQ(transport.AllDevices()[0].target, 4);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(Generic, KeepsAtMostSixteen)
{
    // Seventeen nodes are offered; the generic transport keeps sixteen, more than the
    // pass-through's eight.
    for (int i = 0; i < 17; ++i) {
        kernel.Add("/dev/sg" + std::to_string(i));
    }
    GenericScsiTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    EXPECT_EQ(transport.AllDevices().size(), 16u);
}

TEST_F(Generic, LeavesOutADeviceWhoseInquiryFails)
{
    FakeNode silent;
    silent.responder = [](const auto&) {
        test::Reply reply;
        // The ioctl itself fails, so sg0 is dropped and sg1 becomes index 0.
        reply.ioctlFails = true;
        return reply;
    };
    kernel.Add("/dev/sg0", silent);
    kernel.Add("/dev/sg1", Drive("CRW1232", true));
    GenericScsiTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    ASSERT_EQ(transport.AllDevices().size(), 1u);
    EXPECT_EQ(transport.AllDevices()[0].path, "/dev/sg1");
}

TEST_F(Generic, NoOpenableDeviceShowsMessage138)
{
    FakeNode locked;
    locked.mayRead = false;
    locked.mayWrite = false;
    // Nothing opens, so Init fails and one information message is shown.
    kernel.Add("/dev/sg0", locked);
    GenericScsiTransport transport = Make();
    EXPECT_FALSE(transport.Init(0, true));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("The SCSI generic driver (sg) is not available."), std::string::npos);
    EXPECT_EQ(presenter.icons[0], app::MessageIcon::Information);
}

TEST_F(Generic, CdRomsThatNeverAnswerShowMessage141)
{
    FakeNode silent;
    // The node opens but answers every command with CHECK CONDITION, so no CD-ROM is listed and
    // one message is shown.
    silent.responder = [](const auto&) { return test::CheckCondition(4, 0x44, 0); };
    kernel.Add("/dev/sg0", silent);
    GenericScsiTransport transport = Make();
    EXPECT_FALSE(transport.Init(0, true));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0], "Error while get CD-ROM list.");
}

TEST_F(Generic, NoWriterShowsMessage142ForTheRecorderOnly)
{
    kernel.Add("/dev/sg0", Drive("READER", false));
    GenericScsiTransport recorder = Make();
    EXPECT_FALSE(recorder.Init(0, true));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("No CD-Writer is found"), std::string::npos);

    // The same single reader satisfies a non-writer Init, and the shared presenter still holds
    // just the recorder's one message.
    GenericScsiTransport reader = Make();
    EXPECT_TRUE(reader.Init(0, false));
    EXPECT_EQ(presenter.shown.size(), 1u);
}

TEST_F(Generic, RequestSenseIsSent)
{
    kernel.Add("/dev/sg0");
    GenericScsiTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    kernel.ForgetCalls();
    std::array<std::uint8_t, 16> sense{};
    EXPECT_EQ(transport.RequestSense(sense), ScsiStatus::Good);
    ASSERT_EQ(kernel.calls.size(), 1u);
    // REQUEST SENSE is a 6-byte CDB whose allocation length, 16, matches the caller's buffer.
    EXPECT_EQ(kernel.calls[0].cdb, (std::vector<std::uint8_t>{0x03, 0, 0, 0, 16, 0}));
}

TEST_F(PassThrough, RequestSenseSendsNothing)
{
    kernel.Add("/dev/sr0");
    PassThroughTransport transport = Make();
    ASSERT_TRUE(transport.Init(0, true));
    kernel.ForgetCalls();
    std::array<std::uint8_t, 16> sense{};
    EXPECT_EQ(transport.RequestSense(sense), ScsiStatus::Good);
    // The pass-through answers Good without any kernel call.
    EXPECT_TRUE(kernel.calls.empty());
}

}  // namespace
}  // namespace velomar::drive::transport
