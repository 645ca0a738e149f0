// The transports and velomar-cli against a real kernel: this program runs
// itself inside a small QEMU guest whose CD drive is emulated (virtio scsi-cd
// or ATAPI), once with a data disc and once with an empty tray. The guest
// side only runs when it is given --in-guest; the host side skips where QEMU
// is not installed.
#include <gtest/gtest.h>

#include <string>

#include "GuestSupport.h"

#include "drive/transport/GenericScsiTransport.h"
#include "drive/mmc/MmcOperations.h"
#include "drive/transport/PassThroughTransport.h"
#include "drive/mmc/Toc.h"

namespace velomar::drive {
namespace {

using guest::GuestEmptyTray;
using guest::GuestWithDisc;
using guest::QemuAvailable;
using guest::RunSelfInGuest;

TEST_F(GuestWithDisc, FindsTheDriveAsAReaderNotAWriter)
{
    // Exercises the block-device pass-through transport against the guest's real /dev/sr0.
    transport::PassThroughTransport transport(transport::TransportOptions{});
    ASSERT_TRUE(transport.Init(0, false)) << transport.LastProblem();
    ASSERT_GE(transport.AllDevices().size(), 1u);
    const transport::DeviceRecord& drive = transport.AllDevices()[0];
    EXPECT_EQ(drive.path, "/dev/sr0");
    EXPECT_NE(drive.vendor.find("QEMU"), std::string::npos) << drive.vendor;
    EXPECT_NE(drive.product.find("QEMU"), std::string::npos) << drive.product;
    // 5 is the SCSI peripheral device type of a CD/DVD drive.
    EXPECT_EQ(drive.deviceType, 5);
    EXPECT_FALSE(drive.writer);
    EXPECT_TRUE(transport.Writers().empty());
    // Init with true is refused here, which matches the empty Writers list of a drive that only
    // reads.
    EXPECT_FALSE(transport.Init(0, true));
}

TEST_F(GuestWithDisc, ReadsTheTableOfContents)
{
    transport::PassThroughTransport transport(transport::TransportOptions{});
    ASSERT_TRUE(transport.Init(0, false));
    EXPECT_EQ(mmc::TestReady(transport).end, mmc::ReadyEnd::Ready);
    // Both the LBA and the MSF forms of the TOC must parse to the same layout.
    for (const bool msf : {false, true}) {
        std::array<std::uint8_t, transport::kTocBufferLength> reply{};
        ASSERT_TRUE(transport.ReadToc(reply, msf)) << msf;
        const auto toc = mmc::ParseToc(reply, msf);
        ASSERT_TRUE(toc) << msf;
        // Two entries: the one data track and the lead-out, which must lie past LBA 0.
        ASSERT_EQ(toc->entries.size(), 2u);
        EXPECT_EQ(toc->entries[0].track, 1);
        EXPECT_EQ(toc->entries[0].lba, 0);
        EXPECT_FALSE(toc->IsAudio(toc->entries[0]));
        EXPECT_GT(toc->entries[1].lba, 0);
    }
}

TEST_F(GuestWithDisc, GenericScsiTransportAddressesTheSameDrive)
{
    transport::PassThroughTransport passThrough(transport::TransportOptions{});
    transport::GenericScsiTransport generic(transport::TransportOptions{}, nullptr);
    ASSERT_TRUE(passThrough.Init(0, false));
    // Both transports start at device 0 and must land on the same drive, one through an sg node
    // and one through the block node.
    ASSERT_TRUE(generic.Init(0, false));
    const transport::DeviceRecord& block = passThrough.AllDevices()[0];
    const transport::DeviceRecord& sg = generic.AllDevices()[0];
    // rfind with position 0 only checks a prefix, so the generic path must start with /dev/sg.
    EXPECT_EQ(sg.path.rfind("/dev/sg", 0), 0u) << sg.path;
    EXPECT_EQ(sg.product, block.product);
    EXPECT_EQ(sg.hostAdapter, block.hostAdapter);
    EXPECT_EQ(sg.target, block.target);
    // Host adapter, target and LUN must all match, which ties the two nodes to one physical
    // device.
    EXPECT_EQ(sg.lun, block.lun);
}

TEST_F(GuestEmptyTray, OpensAndReportsNotReady)
{
    transport::PassThroughTransport transport(transport::TransportOptions{2, transport::ReaderType::Generic});
    ASSERT_TRUE(transport.Init(0, false)) << transport.LastProblem();
    // A media-change attention first is asked past.
    EXPECT_EQ(mmc::TestReady(transport).end, mmc::ReadyEnd::NoMedium);
    // The stored sense is checked after TestReady to confirm the NoMedium outcome came from the
    // no-medium code 0x3A, not from the media-change attention.
    const transport::SenseData sense = transport.GetSense();
    EXPECT_EQ(sense.Key(), 2);
    EXPECT_EQ(sense.Code(), 0x3A);
    std::array<std::uint8_t, transport::kTocBufferLength> reply{};
    EXPECT_FALSE(transport.ReadToc(reply, false));
    // With no medium, both the TOC read and the disc-state read must fail.
    EXPECT_FALSE(mmc::ReadDiscState(transport));
}

// Host-side runner, parameterised by the run-in-guest drive type. Each parameter boots a guest
// once with a disc and once with an empty tray.
class QemuGuest : public ::testing::TestWithParam<const char*> {};

TEST_P(QemuGuest, DriveWithDisc)
{
    if (!QemuAvailable()) {
        GTEST_SKIP() << "QEMU is not installed (scripts/install-deps.sh installs it)";
    }
    // Only the guest suites matching the filter run inside the guest. The host test passes when
    // the whole guest run returns 0.
    EXPECT_EQ(RunSelfInGuest(std::string("--drive ") + GetParam(), "GuestWithDisc.*"), 0);
}

TEST_P(QemuGuest, EmptyTray)
{
    if (!QemuAvailable()) {
        GTEST_SKIP() << "QEMU is not installed (scripts/install-deps.sh installs it)";
    }
    EXPECT_EQ(RunSelfInGuest(std::string("--drive ") + GetParam() + " --empty", "GuestEmptyTray.*"), 0);
}

// Covers virtio and ahci; the header names these virtio scsi-cd and ATAPI.
INSTANTIATE_TEST_SUITE_P(Drives, QemuGuest, ::testing::Values("virtio", "ahci"));

}  // namespace
}  // namespace velomar::drive
