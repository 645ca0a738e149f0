// Holding a kernel drive for one burn, erase or rip, against the fake
// kernel: O_EXCL on the block node, flock on it and its generic twin, and a
// drive held by another program refused at once with its name.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive/mmc/MmcOperations.h"
#include "drive/transport/DriveHold.h"
#include "drive/transport/PassThroughTransport.h"
#include "support/FakeKernel.h"

namespace velomar::drive::transport {
namespace {

using test::FakeKernel;
using test::FakeNode;

// Names the block node and, in brackets, its generic twin. A drive with no twin is named alone.
constexpr const char* kInUse = "The drive /dev/sr0 (/dev/sg1) is in use by another program.";

class Hold : public ::testing::Test {
protected:
    // Each node names the other as its twin, so a hold taken through either node finds both.
    Hold()
    {
        FakeNode block;
        block.twin = "/dev/sg1";
        FakeNode generic;
        generic.twin = "/dev/sr0";
        kernel.Add("/dev/sr0", block);
        kernel.Add("/dev/sg1", generic);
    }

    // How many times the fake kernel was asked to open the path.
    std::size_t OpensOf(const std::string& path) const
    {
        return static_cast<std::size_t>(std::count_if(kernel.opens.begin(), kernel.opens.end(),
                                                      [&](const auto& open) { return open.first == path; }));
    }

    FakeKernel kernel;
};

// The result is the same through either node: only the block node is opened exclusively, and both
// nodes are locked. Leaving the inner scope destroys the hold, which must undo all of this and
// close every handle.
TEST_F(Hold, TakesTheBlockNodeExclusivelyAndLocksBothNodesUntilReleased)
{
    for (const char* path : {"/dev/sr0", "/dev/sg1"}) {
        {
            const HoldOutcome held = DriveHold::Take(kernel, path);
            ASSERT_TRUE(held.Held()) << held.refusal;
            ASSERT_NE(held.hold, nullptr);
            EXPECT_EQ(kernel.ExclusiveNodes(), std::vector<std::string>{"/dev/sr0"}) << path;
            EXPECT_EQ(kernel.LockedNodes(), (std::vector<std::string>{"/dev/sr0", "/dev/sg1"})) << path;
        }
        EXPECT_TRUE(kernel.ExclusiveNodes().empty()) << "released with the hold";
        EXPECT_TRUE(kernel.LockedNodes().empty());
        EXPECT_EQ(kernel.OpenHandles(), 0);
    }
}

// One way another program can hold the drive: an exclusive open of the block node, or a lock on
// either node.
struct ElsewhereCase {
    const char* name;
    bool blockExclusive;
    bool blockLocked;
    bool genericLocked;
};

class HeldElsewhere : public Hold, public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(HeldElsewhere, IsRefusedAtOnceNamingTheDrive)
{
    const ElsewhereCase& c = GetParam();
    kernel.Node("/dev/sr0").openedExclusivelyElsewhere = c.blockExclusive;
    kernel.Node("/dev/sr0").lockedElsewhere = c.blockLocked;
    kernel.Node("/dev/sg1").lockedElsewhere = c.genericLocked;
    const HoldOutcome held = DriveHold::Take(kernel, "/dev/sr0");
    EXPECT_FALSE(held.Held());
    EXPECT_EQ(held.hold, nullptr);
    EXPECT_EQ(held.refusal, kInUse);
    // A single open of the block node shows that the refusal came on the first try, with no retry.
    EXPECT_EQ(OpensOf("/dev/sr0"), 1u) << "never retried";
    EXPECT_EQ(kernel.OpenHandles(), 0) << "nothing kept of a refused hold";
    EXPECT_TRUE(kernel.LockedNodes().empty());
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldElsewhere,
                         ::testing::Values(ElsewhereCase{"MountOrBurnerWithExclusiveOpen", true, false, false},
                                           ElsewhereCase{"LockOnTheBlockNode", false, true, false},
                                           ElsewhereCase{"LockOnTheGenericNode", false, false, true}),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& param) { return std::string(param.param.name); });

// The first hold is still alive, so the second is refused with the same text another program's
// hold would cause.
TEST_F(Hold, ASecondHoldInThisProgramIsRefusedLikeAnotherProgramsWouldBe)
{
    const HoldOutcome first = DriveHold::Take(kernel, "/dev/sr0");
    ASSERT_TRUE(first.Held());
    const HoldOutcome second = DriveHold::Take(kernel, "/dev/sr0");
    EXPECT_EQ(second.refusal, kInUse);
}

TEST_F(Hold, AGenericTwinThisUserMayNotOpenIsLeftAlone)
{
    // With the twin unreadable, the hold still succeeds and only the block node is locked.
    kernel.Node("/dev/sg1").mayRead = false;
    const HoldOutcome held = DriveHold::Take(kernel, "/dev/sr0");
    ASSERT_TRUE(held.Held()) << held.refusal;
    EXPECT_EQ(kernel.LockedNodes(), std::vector<std::string>{"/dev/sr0"});
}

TEST_F(Hold, ADriveWithoutATwinIsHeldByItsOwnNode)
{
    // Without a twin, the refusal names only the block node, and a lock on that node alone is
    // enough to refuse.
    kernel.Node("/dev/sr0").twin.clear();
    kernel.Node("/dev/sr0").lockedElsewhere = true;
    EXPECT_EQ(DriveHold::Take(kernel, "/dev/sr0").refusal, "The drive /dev/sr0 is in use by another program.");
}

TEST_F(Hold, TheTransportHoldsItsSelectedDriveAndTheImageRecorderNeedsNone)
{
    // A plain drive answers on the block node, so Init finds it and the transport can select it.
    kernel.Node("/dev/sr0").responder = test::PlainDrive({"MAKER", "CRW1232", "1.0", true});
    PassThroughTransport transport(TransportOptions{}, kernel);
    ASSERT_TRUE(transport.Init(0, true));
    {
        const HoldOutcome held = transport.HoldSelectedDevice();
        ASSERT_TRUE(held.Held()) << held.refusal;
        EXPECT_EQ(kernel.ExclusiveNodes(), std::vector<std::string>{"/dev/sr0"});
        // While the hold is kept, the transport's own commands still reach the drive.
        EXPECT_TRUE(mmc::TestReady(transport).end == mmc::ReadyEnd::Ready) << "the program's own commands go on";
    }
    // Once the first hold has been released, an exclusive open elsewhere makes the transport's
    // hold fail with the same text.
    kernel.Node("/dev/sr0").openedExclusivelyElsewhere = true;
    EXPECT_EQ(transport.HoldSelectedDevice().refusal, kInUse);
}

}  // namespace
}  // namespace velomar::drive::transport
