#pragma once
// The two halves of the real-kernel tests. On the host, a test boots a small
// QEMU guest with an emulated CD drive and runs this very program inside it
// with --in-guest; the guest's fixtures run only there. velomar-cli travels
// along, appended to the copy of this program that enters the guest, with
// the libraries it needs beyond this program's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velomar::drive::guest {

bool InGuest();

class GuestOnly : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!InGuest()) {
            GTEST_SKIP() << "runs inside the QEMU guest only";
        }
    }
};

class GuestWithDisc : public GuestOnly {};
class GuestEmptyTray : public GuestOnly {};

// Host side: whether QEMU, a guest kernel and run-in-guest are there.
bool QemuAvailable();
// Host side: runs the tests `filter` of this program in a guest started with
// run-in-guest's `options`; the exit status of the guest's run.
int RunSelfInGuest(const std::string& options, const std::string& filter);

// Guest side: velomar-cli unpacked from this program; empty when it did not
// come along.
std::filesystem::path GuestCli();

}  // namespace velomar::drive::guest
