// velomar-cli devices: the drives found, the image recorder after the real
// ones while the setting lists it.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace velomar::test {
namespace {

// Builds the command text only; the caller runs it and chooses how to capture output.
std::string DevicesCli(const TempFolder& home, const std::string& args)
{
    return ShellQuoted(VELOMAR_CLI_PATH) + " --home " + ShellQuoted(home.Path().string()) + " devices " +
           args;
}

// Splits the output at each newline. A final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The JSON output has one device object per line, so the last line is the image recorder's.
TEST(CliDevices, ListsTheImageRecorderLastAsAWriterWithCdText)
{
    TempFolder home;
    const auto result = RunProgram(DevicesCli(home, "--json"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto lines = Lines(result.output);
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    EXPECT_TRUE(Has(last, "\"vendor\": \"VELOMAR\"")) << last;
    EXPECT_TRUE(Has(last, "\"product\": \"IMAGE RECORDER\"")) << last;
    EXPECT_TRUE(Has(last, "\"revision\": \"1.0\"")) << last;
    EXPECT_TRUE(Has(last, "\"address\": \"-\"")) << last;
    EXPECT_TRUE(Has(last, "\"writer\": true")) << last;
    EXPECT_TRUE(Has(last, "\"imageRecorder\": true")) << last;
    EXPECT_TRUE(Has(last, "\"driver\": \"SCSI-3 MMC\"")) << last;
    EXPECT_TRUE(Has(last, "\"cdText\": true")) << last;
    // The recorder's number is its index in the list, counting from 0. With two real drives, there
    // are three lines and it must be 2. The trailing comma keeps 1 from matching 12.
    EXPECT_TRUE(Has(last, "\"number\": " + std::to_string(lines.size() - 1) + ",")) << last;
    // Every line before the last must be a real drive.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(Has(lines[i], "\"imageRecorder\": false")) << lines[i];
    }
}

TEST(CliDevices, TextMarksTheWriterAndNamesItsDriver)
{
    TempFolder home;
    const auto result = RunProgram(DevicesCli(home, ""));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Everything from the recorder's header line onward is checked, so its detail lines must
    // follow directly.
    const auto at = result.output.find(" (writer): VELOMAR IMAGE RECORDER\n");
    ASSERT_NE(at, std::string::npos) << result.output;
    const std::string block = result.output.substr(at);
    EXPECT_TRUE(Has(block, "  Vendor:    VELOMAR\n  Product:   IMAGE RECORDER\n  Revision:  1.0\n")) << block;
    EXPECT_TRUE(Has(block, "  Writer:    yes\n  Driver:    SCSI-3 MMC\n  CD-Text:   yes\n")) << block;
}

TEST(CliDevices, TheSettingTakesTheImageRecorderOffTheList)
{
    TempFolder home;
    // The settings file lives in the home folder and turns the recorder off.
    WriteFile(home / "Velomar.ini", "[Misc]\nImageRecorder=0\n");
    const auto result = RunProgram(DevicesCli(home, "--json"), true);
    EXPECT_FALSE(Has(result.output, "VELOMAR")) << result.output;
    // Without any real drive, the list is empty. The command then exits with 1 and says so. With
    // drives present, only the recorder's absence is checked.
    if (result.output.find("\"number\"") == std::string::npos) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(Has(result.output, "No CD drive is found.")) << result.output;
    }
}

TEST(CliDevices, RefusesArgumentsItDoesNotKnow)
{
    TempFolder home;
    const auto result = RunProgram(DevicesCli(home, "--all"), true);
    // An unknown option is a usage error, with exit code 2.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Has(result.output, "usage: velomar-cli devices [--json]")) << result.output;
}

}  // namespace
}  // namespace velomar::test
