// velomar-cli as a user runs it: the real program, its output and exit codes.
#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// Builds the command line without running it; --home keeps the program's settings inside the
// temporary folder.
std::string Cli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " " + args;
}

// One command line: its arguments, the exit code it must give, and a piece of text its output must
// contain.
struct ExitCase {
    const char* args;
    int exitCode;
    const char* printed;
};

class CliExitCodes : public ::testing::TestWithParam<ExitCase> {};

// Each case runs with a fresh, empty home.
TEST_P(CliExitCodes, AnswerTheCommandLine)
{
    TempFolder home;
    const auto result = RunProgram(Cli(home, GetParam().args), true);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.output;
    EXPECT_NE(result.output.find(GetParam().printed), std::string::npos) << result.output;
}

// Help and version exit with 0, command-line mistakes with 2, and a file that cannot be opened or
// read with 1; an empty argument list is a mistake and prints the usage.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliExitCodes,
    ::testing::Values(ExitCase{"--help", 0, "Usage: velomar-cli"}, ExitCase{"--version", 0, "velomar-cli "},
                      ExitCase{"", 2, "Usage: velomar-cli"}, ExitCase{"frobnicate", 2, "unknown command"},
                      ExitCase{"--bogus info", 2, "unknown option"}, ExitCase{"info", 2, "usage"},
                      ExitCase{"info --loud x.mp3", 2, "usage"},
                      ExitCase{"info /no/such/file.mp3", 1, "Can't open file /no/such/file.mp3."},
                      ExitCase{"info /etc/hostname", 1, "is not supported"}));

// --home is the last argument, so its value is missing; only the exit code is checked.
TEST(CliHome, WithoutHomeArgumentIsAUsageError)
{
    const auto result = RunProgram(ShellQuoted(VELOMAR_CLI_PATH) + " --home", true);
    EXPECT_EQ(result.exitCode, 2);
}

// Ten seconds of 44 100 Hz stereo is 1 764 000 data bytes, yet cdBytes is 1 940 400, which is 11 ×
// 176 400, matching the length 00:11. The 22 050 Hz mono file gives the same cdBytes, so the bytes
// are counted as CD audio, not as the file's own format.
TEST(CliInfo, JsonDescribesEachFileAsTheLayoutWouldHoldIt)
{
    TempFolder home;
    WriteFile(home / "ten seconds.wav", SilentWav(44100, 2, 16, 44100 * 4 * 10));
    WriteFile(home / "mono.wav", SilentWav(22050, 1, 16, 22050 * 2 * 10));

    const auto result =
        RunProgram(Cli(home, "info --json " + ShellQuoted((home / "ten seconds.wav").string()) + " " +
                                 ShellQuoted((home / "mono.wav").string())));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // --json prints each file on its own line in argument order; the text after the first newline
    // belongs to the second file.
    const auto newline = result.output.find('\n');
    ASSERT_NE(newline, std::string::npos);
    const auto first = result.output.substr(0, newline);
    const auto second = result.output.substr(newline + 1);

    EXPECT_NE(first.find("\"title\": \"ten seconds\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"cdBytes\": 1940400"), std::string::npos) << first;
    EXPECT_NE(first.find("\"length\": \"00:11\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"kind\": 2"), std::string::npos) << first;
    EXPECT_NE(first.find("\"stereo\": true"), std::string::npos) << first;
    EXPECT_NE(first.find("\"formatText\": \"44100hz, 16 Bits,  Stereo\""), std::string::npos) << first;

    EXPECT_NE(second.find("\"stereo\": false"), std::string::npos) << second;
    EXPECT_NE(second.find("\"sampleRate\": 22050"), std::string::npos) << second;
    EXPECT_NE(second.find("\"cdBytes\": 1940400"), std::string::npos) << second;
}

// The language file's entry 125 is expected to replace the unsupported-format message, with %s
// taking the file's path; Velomar.ini in the home selects that file by its path under [MISC].
TEST(CliInfo, ErrorsComeInTheChosenLanguage)
{
    TempFolder home;
    WriteFile(home / "Language" / "lang_tst.ini", "[STRINGS]\n125=Format von %s wird nicht unterstuetzt.\n");
    WriteFile(home / "Velomar.ini",
              "[MISC]\nLanguage=" + (home / "Language" / "lang_tst.ini").string() + "\n");
    WriteFile(home / "notes.txt", "text");
    const auto result = RunProgram(Cli(home, "info " + ShellQuoted((home / "notes.txt").string())), true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Format von " + (home / "notes.txt").string() + " wird nicht unterstuetzt."),
              std::string::npos)
        << result.output;
}

// What cannot be burned is refused when it is added, with the reason, by
// info, info --exact and burn alike; nothing is burned.
TEST(CliInfo, FilesThatCannotBeBurnedAreRefusedWithTheReason)
{
    TempFolder home;
    // Ten MiB of fixed-seed pseudo-random bytes, the top byte of each linear congruential step, so
    // every run feeds the same noise.
    std::string noise(10 * 1024 * 1024, '\0');
    std::uint32_t state = 12345;
    for (char& byte : noise) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<char>(state >> 24);
    }
    WriteFile(home / "random.mp3", noise);
    std::string wav = SilentWav(44100, 2, 16, 44100 * 4);
    // Offset 24 is 12 bytes of RIFF header, 8 of the fmt chunk's id and size, then 2 for the
    // format and 2 for the channels.
    wav.replace(24, 4, std::string(4, '\xFF'));  // the sample rate: 4 294 967 295 Hz
    WriteFile(home / "fast.wav", wav);
    const std::string random = (home / "random.mp3").string();
    const std::string fast = (home / "fast.wav").string();
    const std::string image = (home / "img").string();
    // info, info --exact and burn must each refuse both files with exit code 1; burn reads
    // /dev/null as its input.
    for (const std::string& command :
         std::vector<std::string>{"info", "info --exact", "burn --image " + ShellQuoted(image)}) {
        SCOPED_TRACE(command);
        const auto noiseResult = RunProgram(Cli(home, command + " " + ShellQuoted(random) + " </dev/null"), true);
        EXPECT_EQ(noiseResult.exitCode, 1) << noiseResult.output;
        EXPECT_NE(noiseResult.output.find("The file " + random + " holds no MPEG audio: no 3 frame headers in a row agree."),
                  std::string::npos)
            << noiseResult.output;
        const auto wavResult = RunProgram(Cli(home, command + " " + ShellQuoted(fast) + " </dev/null"), true);
        EXPECT_EQ(wavResult.exitCode, 1) << wavResult.output;
        EXPECT_NE(wavResult.output.find("The WAV file " + fast +
                                        " has a sample rate of 4294967295 Hz: rates from 1 to 768000 Hz can be burned."),
                  std::string::npos)
            << wavResult.output;
    }
    // Neither file got through, so burn wrote no cue sheet.
    EXPECT_FALSE(std::filesystem::exists(image + ".cue"));
}

// A FIFO or a folder named like a source is refused in the add queue's words
// before anything opens it: opening a FIFO would wait for a writer that never
// comes. `timeout` turns such a hang into exit code 124.
struct SourceCommand {
    // Used as the test's name by the generator at the end.
    const char* name;
    const char* before;  // the arguments before the source
    const char* after;   // and after it
};

class CliNonFileSource : public ::testing::TestWithParam<SourceCommand> {};

TEST_P(CliNonFileSource, IsRefusedBeforeItIsOpened)
{
    TempFolder home;
    const auto fifo = home / "x.mp3";
    // The FIFO is named like an MP3 so that its name alone does not get it refused.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = home / "folder.wav";
    std::filesystem::create_directory(folder);
    for (const auto& source : {fifo, folder}) {
        SCOPED_TRACE(source.string());
        // Running from the home makes convert's relative out.wav land there, where the last check
        // looks.
        const auto result =
            RunProgram("cd " + ShellQuoted(home.Path().string()) + " && timeout 20 " +
                           Cli(home, std::string(GetParam().before) + " " + ShellQuoted(source.string()) +
                                         " " + GetParam().after),
                       true);
        EXPECT_NE(result.exitCode, 0) << result.output;
        EXPECT_NE(result.exitCode, 124) << "hung on the source";
        EXPECT_NE(result.output.find("File format of file " + source.string() + " is not supported."),
                  std::string::npos)
            << result.output;
    }
    // convert wrote nothing for either source.
    EXPECT_FALSE(std::filesystem::exists(home / "out.wav"));
}

// The lambda names each instance after its name field, so failures read as Info, Convert and so
// on.
INSTANTIATE_TEST_SUITE_P(Commands, CliNonFileSource,
                         ::testing::Values(SourceCommand{"Info", "info", ""},
                                           SourceCommand{"InfoExact", "info --exact", ""},
                                           SourceCommand{"Convert", "convert", "-o out.wav"},
                                           SourceCommand{"Burn", "burn --image img", "</dev/null"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace velomar::test
