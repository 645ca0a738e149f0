/*
 * Checks InstanceLock::Acquire, which returns either an InstanceLock or a Refused value holding a
 * Refusal kind and a reason text. While one lock on a file is held, a second Acquire is refused as
 * HeldByAnother, and ending the holder's scope frees the file again. A file in a missing folder is
 * refused as Failed with the system's error text.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace velomar::platform {
namespace {

TEST(InstanceLockTest, OnlyOneHolderAtATimeAndTheLockGoesWithIt)
{
    velomar::test::TempFolder folder;
    const auto file = folder / "velomar.lock";
    {
        auto first = InstanceLock::Acquire(file);
        ASSERT_TRUE(std::holds_alternative<InstanceLock>(first));
        auto second = InstanceLock::Acquire(file);
        ASSERT_TRUE(std::holds_alternative<InstanceLock::Refused>(second));
        EXPECT_EQ(std::get<InstanceLock::Refused>(second).why, InstanceLock::Refusal::HeldByAnother);
    }
    EXPECT_TRUE(std::holds_alternative<InstanceLock>(InstanceLock::Acquire(file)));
}

TEST(InstanceLockTest, AFolderThatCannotHoldTheFileGivesTheSystemsReason)
{
    auto refused = InstanceLock::Acquire("/nonexistent-folder/velomar.lock");
    ASSERT_TRUE(std::holds_alternative<InstanceLock::Refused>(refused));
    EXPECT_EQ(std::get<InstanceLock::Refused>(refused).why, InstanceLock::Refusal::Failed);
    EXPECT_NE(std::get<InstanceLock::Refused>(refused).reason.find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace velomar::platform
