// velomar-cli cddb and the disc ids of velomar-cli toc, against the little
// CDDB server of the import tests and an audio BIN/CUE image.
#include "import/cddb/CddbTestServer.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include "app/Texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velomar::test {
namespace {

// Bytes in one raw audio sector; SetUp multiplies it by 75 sectors a second and 20 seconds, so
// disc.bin is 3 528 000 bytes of silence.
constexpr int kSectorBytes = 2352;

// Two silent tracks at 00:02:00 and 00:12:00, the lead-out at 00:22:00: the
// CDDB id is 05 (digits of 2 and 12) 0014 (20 s) 02, the local key
// 0x000200 + 0x000C00.
class CddbCommand : public ::testing::Test {
protected:
    // One server in "inexact" mode serves every test of the suite, so its request count keeps
    // growing across tests; tests that need the "exact" or "none" answers start their own. A
    // Port() of 0 means python3 could not start it, and the tests that use it check for that.
    static void SetUpTestSuite() { server_ = std::make_unique<CddbTestServer>("inexact"); }
    static void TearDownTestSuite() { server_.reset(); }

    // Each test gets a fresh image: track 2 starts 10 s into the file, and with the 2-second
    // lead-in the TOC offsets become 150 and 900 frames (2 s and 12 s × 75) and the lead-out 22 s,
    // as the query in the next tests shows.
    void SetUp() override
    {
        // The std::size_t start keeps 20 × 75 × 2352 in size_t arithmetic.
        WriteFile(home_ / "disc.bin", std::string(std::size_t{20} * 75 * kSectorBytes, '\0'));
        WriteFile(home_ / "disc.cue",
                  "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n");
    }

    // Standard input is /dev/null, so the program never sees a terminal; the several-matches test
    // relies on that.
    ProgramResult Cli(const std::string& args, bool withErrors = true) const
    {
        return RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home_.Path().string()) +
                              " " + args + " </dev/null",
                          withErrors);
    }
    std::string Image() const { return "--image " + ShellQuoted((home_ / "disc.cue").string()); }
    static std::string Server(const CddbTestServer& server)
    {
        return "--server 127.0.0.1:" + std::to_string(server.Port());
    }

    static std::unique_ptr<CddbTestServer> server_;
    TempFolder home_;
};

std::unique_ptr<CddbTestServer> CddbCommand::server_;

// The local key is printed in lowercase hexadecimal without leading zeros, so 0x000200 + 0x000C00
// comes out as "e00".
TEST_F(CddbCommand, TocPrintsTheCddbIdAndTheLocalKey)
{
    const auto result = Cli("toc " + Image(), false);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("CDDB disc id:   05001402\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Local disc key: e00\n"), std::string::npos) << result.output;
}

TEST_F(CddbCommand, FirstOfSeveralMatchesIsReadPrintedAndRemembered)
{
    // A server that did not start is a failure, not a skip.
    if (server_->Port() == 0) {
        FAIL() << "python3 could not start the CDDB server";
    }
    // Requests are numbered from the server's start, so this test's query is before + 1 and its
    // read before + 2.
    const int before = server_->RequestCount();
    const auto result = Cli("cddb " + Image() + " --first " + Server(*server_), false);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output,
              "CDDB disc id: 05001402\nDisc:   AC/DC / Back in Black\nArtist: AC/DC\nAlbum:  Back in Black\n"
              "01  Hells Bells\n02  Shoot to Thrill\n");
    // The query sits in the request body after the blank line ending the HTTP header: the id, 2
    // tracks, the offsets 150 and 900, and 22 seconds.
    EXPECT_NE(server_->Request(before + 1).find("\r\n\r\ncmd=cddb+query+05001402+2+150+900+22&hello="),
              std::string::npos);
    // The read asks for the id of the server's first match, 1a02b403, not the computed 05001402.
    EXPECT_NE(server_->Request(before + 2).find("cmd=cddb+read+rock+1a02b403&"), std::string::npos);
    // The matched titles are stored under the local key's section; the second track's title sits
    // under entry 1.
    const auto stored = ReadFile(home_ / "Cdplayer.ini");
    EXPECT_NE(stored.find("[e00]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("1=Shoot to Thrill"), std::string::npos) << stored;
}

// Without --first and without a terminal the matches are printed, the exit code is 1, and nothing
// is read or stored.
TEST_F(CddbCommand, SeveralMatchesWithoutATerminalAreListedNotGuessed)
{
    if (server_->Port() == 0) {
        FAIL() << "python3 could not start the CDDB server";
    }
    const int before = server_->RequestCount();
    const auto result = Cli("cddb " + Image() + " " + Server(*server_));
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("Artist Two"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(app::LangString(app::kTextChooseOnATerminal)), std::string::npos) << result.output;
    EXPECT_EQ(server_->RequestCount(), before + 1);  // no read
    EXPECT_FALSE(std::filesystem::exists(home_ / "Cdplayer.ini"));
}

// On a terminal (a pseudo-terminal made by script(1)) the user picks the match.
TEST_F(CddbCommand, OnATerminalTheUserChoosesAmongSeveralMatches)
{
    // script(1) gives the program a pseudo-terminal, so it asks which match to take.
    if (server_->Port() == 0 || RunProgram("script --version").exitCode != 0) {
        FAIL() << "needs python3 and script(1)";
    }
    const std::string command = ShellQuoted(VELOMAR_CLI_PATH) + " --home " +
                                ShellQuoted(home_.Path().string()) + " cddb " + Image() + " " +
                                Server(*server_);
    // printf types the answer into the pseudo-terminal; -q keeps script quiet, -e returns the
    // program's exit code, and /dev/null receives the typescript.
    const auto inTerminal = [&](const std::string& typed) {
        return RunProgram("printf " + ShellQuoted(typed) + " | script -qec " + ShellQuoted(command) +
                          " /dev/null");
    };

    int before = server_->RequestCount();
    // Answering 2 picks the second listed match, whose category is jazz, and only then is it read.
    const auto chosen = inTerminal("2\n");
    EXPECT_EQ(chosen.exitCode, 0) << chosen.output;
    EXPECT_NE(chosen.output.find(" 2  jazz "), std::string::npos) << chosen.output;
    EXPECT_NE(server_->Request(before + 2).find("cmd=cddb+read+jazz+1a02b4ff&"), std::string::npos);

    before = server_->RequestCount();
    // Answering q cancels: exit code 1 and only the query reached the server.
    const auto cancelled = inTerminal("q\n");
    EXPECT_EQ(cancelled.exitCode, 1) << cancelled.output;
    EXPECT_EQ(server_->RequestCount(), before + 1);  // the query, no read
}

TEST_F(CddbCommand, OneMatchIsReadWithoutAsking)
{
    // A server of this test's own, so Request(2) is the read right after its query.
    const CddbTestServer exact("exact");
    if (exact.Port() == 0) {
        FAIL() << "python3 could not start the CDDB server";
    }
    const auto result = Cli("cddb " + Image() + " " + Server(exact), false);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("02  Shoot to Thrill\n"), std::string::npos) << result.output;
    EXPECT_NE(exact.Request(2).find("cmd=cddb+read+rock+0c016602&"), std::string::npos);
}

TEST_F(CddbCommand, NoMatchAndUnreachableServerFail)
{
    // The "none" server answers the query with no match.
    const CddbTestServer none("none");
    if (none.Port() == 0) {
        FAIL() << "python3 could not start the CDDB server";
    }
    const auto noMatch = Cli("cddb " + Image() + " " + Server(none));
    EXPECT_EQ(noMatch.exitCode, 1);
    EXPECT_NE(noMatch.output.find(app::LangString(app::kTextNoMatch)), std::string::npos) << noMatch.output;

    // Nothing listens on port 1 of the loopback address, so the connection fails.
    const auto unreachable = Cli("cddb " + Image() + " --server 127.0.0.1:1");
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_NE(unreachable.output.find("Network error (code  = "), std::string::npos) << unreachable.output;
}

// A server that takes the connection and never answers: Ctrl-C ends the
// wait at once, says so, and stores nothing.
TEST_F(CddbCommand, AnInterruptEndsTheWaitAndStoresNothing)
{
    // A python listener takes the connection and sleeps without answering, handing its port back
    // through descriptor 3. The loop waits up to 1000 × 10 ms for the program to write to
    // said.txt, then sends SIGINT. Only the echo writes to the captured output.
    const std::string said = (home_ / "said.txt").string();
    const std::string script =
        "exec 3< <(python3 -c 'import socket, time\n"
        "s = socket.socket(); s.bind((\"127.0.0.1\", 0)); s.listen(1)\n"
        "print(s.getsockname()[1], flush=True); time.sleep(120)')\n"
        "server=$!; read -r port <&3\n" +
        ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home_.Path().string()) + " cddb " + Image() +
        " --server 127.0.0.1:$port </dev/null 2>" + ShellQuoted(said) + " & pid=$!\n"
        "for i in $(seq 1000); do [ -s " + ShellQuoted(said) + " ] && break; sleep 0.01; done\n"
        "kill -INT $pid; wait $pid; echo \"exit $?\"; kill $server";
    const auto result = RunProgram("bash -c " + ShellQuoted(script));
    EXPECT_EQ(result.output, "exit 1\n");
    const std::string text = ReadFile(home_ / "said.txt");
    EXPECT_NE(text.find(app::LangString(app::kTextInterruptedNothingStored) + "\n"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(home_ / "Cdplayer.ini"));
}

TEST_F(CddbCommand, CommandLineMistakesAreUsageErrors)
{
    // Each line is a usage error with exit code 2: --server without a value, a port above 65535,
    // an unknown option, and an extra argument.
    for (const char* args : {"cddb --server", "cddb --server host:99999", "cddb --loud", "cddb extra"}) {
        const auto result = Cli(args);
        EXPECT_EQ(result.exitCode, 2) << args << "\n" << result.output;
    }
}

}  // namespace
}  // namespace velomar::test
