// What velomar-cli writes to and what it prints: an output is a file or a new
// name (a pipe or a device is refused, a link followed), Ctrl-C leaves no
// partial file, partial files of ended runs are cleared, text from outside
// reaches the terminal without its control characters, and info --json keeps
// a path that is not UTF-8 reopenable.
#include "support/RunProgram.h"
#include "support/EndedProcess.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

std::string Cli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

std::string Convert(const TempFolder& home, const std::filesystem::path& input, const std::filesystem::path& output)
{
    return Cli(home, "convert " + ShellQuoted(input.string()) + " -o " + ShellQuoted(output.string()));
}

std::vector<std::string> PartialFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".part") {
            parts.push_back(entry.path().filename().string());
        }
    }
    return parts;
}

class ConvertOutput : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(home_ / "in.wav", SilentWav(44100, 2, 16, 44100 * 4)); }

    ProgramResult ConvertTo(const std::filesystem::path& output)
    {
        return RunProgram(Convert(home_, home_ / "in.wav", output), true);
    }

    TempFolder home_;
};

TEST_F(ConvertOutput, APipeIsRefusedAndStaysAPipe)
{
    const auto fifo = home_ / "out.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto result = ConvertTo(fifo);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(fifo.string() + " is a pipe (FIFO), not a file"), std::string::npos)
        << result.output;
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(PartialFiles(home_.Path()).empty());
}

TEST_F(ConvertOutput, ALinkToADeviceIsRefusedAndAFolderNamedSo)
{
    std::filesystem::create_symlink("/dev/null", home_ / "null.wav");
    const auto device = ConvertTo(home_ / "null.wav");
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_NE(device.output.find("is a device, not a file"), std::string::npos) << device.output;
    EXPECT_TRUE(std::filesystem::is_symlink(home_ / "null.wav"));

    std::filesystem::create_directory(home_ / "folder");
    const auto folder = ConvertTo(home_ / "folder");
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.output.find("is a folder"), std::string::npos) << folder.output;
}

TEST_F(ConvertOutput, ALinkIsFollowedToTheFileItNames)
{
    WriteFile(home_ / "real.wav", "old");
    std::filesystem::create_symlink("real.wav", home_ / "link.wav");
    const auto result = ConvertTo(home_ / "link.wav");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::is_symlink(home_ / "link.wav")) << "the link stays a link";
    EXPECT_EQ(ReadWavSamples(home_ / "real.wav").size(), 44100U * 2);
}

TEST_F(ConvertOutput, PartialFilesOfEndedRunsAreRemovedAndOthersKept)
{
    const std::string stale = ".velomar-" + std::to_string(EndedProcess()) + "-0.part";
    const std::string live = ".velomar-" + std::to_string(::getpid()) + "-0.part";
    WriteFile(home_ / stale, "left by a killed run");
    WriteFile(home_ / live, "still being written");
    ASSERT_EQ(ConvertTo(home_ / "out.wav").exitCode, 0);
    EXPECT_EQ(PartialFiles(home_.Path()), std::vector<std::string>{live});
}

// Ctrl-C while the file is written: the run ends saying so, and neither the
// partial file nor a target is left.
TEST_F(ConvertOutput, AnInterruptLeavesNoPartialFile)
{
    const auto big = home_ / "big.wav";
    constexpr std::uint32_t kDataBytes = 1U << 30;  // sparse: takes no room on the disk
    {
        std::ofstream file(big, std::ios::binary);
        const std::string header = WavHeader(44100, 2, 16, kDataBytes);
        file.write(header.data(), static_cast<std::streamsize>(header.size()));
    }
    std::filesystem::resize_file(big, 44 + std::uintmax_t{kDataBytes});
    const auto out = home_ / "out.wav";
    const std::string script =
        Convert(home_, big, out) + " 2>" + ShellQuoted((home_ / "said.txt").string()) + " & pid=$!\n" +
        "for i in $(seq 1000); do ls -a " + ShellQuoted(home_.Path().string()) +
        " | grep -q '\\.part$' && break; sleep 0.01; done\n"
        "kill -INT $pid; wait $pid; echo \"exit $?\"";
    const auto result = RunProgram("bash -c " + ShellQuoted(script));
    EXPECT_EQ(result.output, "exit 1\n");
    EXPECT_EQ(ReadFile(home_ / "said.txt"), "Interrupted: " + out.string() + " was not written.\n");
    EXPECT_TRUE(PartialFiles(home_.Path()).empty());
    EXPECT_FALSE(std::filesystem::exists(out));
}

// A name with an escape sequence in it would retitle the terminal when
// printed as it is; what info prints has none.
TEST(TerminalText, ControlCharactersOfANameAreNotPrinted)
{
    TempFolder home;
    const std::string name = "a\x1b]0;owned\x07title\x1b[2J\r\xc2\x9b" "5m.wav";
    WriteFile(home / name, SilentWav(44100, 2, 16, 44100 * 4));
    const auto result = RunProgram(Cli(home, "info " + ShellQuoted((home / name).string())), true);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find('\x07'), std::string::npos);
    EXPECT_EQ(result.output.find('\r'), std::string::npos);
    EXPECT_EQ(result.output.find("\xc2\x9b"), std::string::npos);
    EXPECT_NE(result.output.find("a]0;ownedtitle[2J5m.wav"), std::string::npos) << result.output;
}

// The path's bytes come back through Python's json and os.fsencode, as
// the escape \udcXX promises.
TEST(InfoJson, APathThatIsNotUtf8CanBeOpenedAgain)
{
    TempFolder home;
    const std::string name = "caf\xe9 \xff.wav";
    WriteFile(home / name, SilentWav(44100, 2, 16, 44100 * 4));
    const std::string script =
        Cli(home, "info --json " + ShellQuoted((home / name).string())) +
        " | python3 -c 'import json, os, sys; p = os.fsencode(json.loads(sys.stdin.readline())[\"path\"]); "
        "print(os.path.isfile(p), p.endswith(b\"caf\\xe9 \\xff.wav\"))'";
    EXPECT_EQ(RunProgram(script).output, "True True\n");
}

TEST(InfoWav, AnEmptyFileIsSaidToBeEmpty)
{
    TempFolder home;
    WriteFile(home / "empty.wav", "");
    const auto result = RunProgram(Cli(home, "info " + ShellQuoted((home / "empty.wav").string())), true);
    EXPECT_NE(result.output.find((home / "empty.wav").string() + " is empty (0 bytes)"), std::string::npos)
        << result.output;
}

}  // namespace
}  // namespace velomar::test
