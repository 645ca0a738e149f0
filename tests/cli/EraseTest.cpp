// velomar-cli erase on the image recorder's discs.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace velomar::test {
namespace {

// One erase run: the options after the image path, the expected exit code, and text the output
// must contain.
struct EraseCase {
    const char* args;
    int exitCode;
    const char* printed;
};

class EraseCommand : public ::testing::TestWithParam<EraseCase> {};

TEST_P(EraseCommand, ErasesRewritableDiscsAndSaysWhyOthersAreNot)
{
    TempFolder home;
    // Standard input comes from /dev/null, so any read from it gets end of file at once instead of
    // waiting. Each case uses a fresh home and the image path home/disc.
    const auto result = RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) +
                                       " erase --image " + ShellQuoted((home / "disc").string()) + " " +
                                       GetParam().args + " </dev/null",
                                   true);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
}

// Exit code 0 means erased, 1 means the recorder refused the disc, and 2 means an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Discs, EraseCommand,
    ::testing::Values(EraseCase{"--media cdrw-written", 0, "The rewritable disc is erased."},
                      EraseCase{"--media cdrw-written --full", 0, "The rewritable disc is erased."},
                      EraseCase{"--media cdrw", 0, "The rewritable disc is erased."},
                      // The recorder's own progress, from its NOT READY answers.
                      EraseCase{"--media cdrw-aborted", 0, "75%"},
                      EraseCase{"--media cdr80", 1, "The recorder refused to erase the disc"},
                      EraseCase{"--fast", 2, "usage: velomar-cli erase"}));

}  // namespace
}  // namespace velomar::test
