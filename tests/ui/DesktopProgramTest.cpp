// The program itself: without a display it says so in one line and ends with
// exit code 1, showing no window; with the offscreen platform it runs, and a
// SIGTERM ends it through the cancel path, which saves the settings.
#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::ui {
namespace {

using velomar::test::RunProgram;
using velomar::test::ShellQuoted;

TEST(DesktopProgramTest, WithoutADisplayItPrintsOneLineAndEndsWithOne)
{
    velomar::test::TempFolder home;
    const auto result =
        RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VELOMAR_HOME=" +
                       ShellQuoted(home.Path().string()) + " " + ShellQuoted(VELOMAR_DESKTOP_PATH),
                   true);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "velomar: Velomar needs a graphical display, and none is available (neither DISPLAY nor "
              "WAYLAND_DISPLAY is usable).\n");
    EXPECT_FALSE(std::filesystem::exists(home / "Velomar.ini"));
}

TEST(DesktopProgramTest, ASigtermTakesTheCancelPathAndSavesTheSettings)
{
    velomar::test::TempFolder home;
    // device.txt is written once the program handles SIGTERM; the signal is
    // then sent until the program has ended.
    const auto result =
        RunProgram("cd " + ShellQuoted(home.Path().string()) +
                   " && (QT_QPA_PLATFORM=offscreen VELOMAR_HOME=. " + ShellQuoted(VELOMAR_DESKTOP_PATH) +
                   " >/dev/null 2>&1 & pid=$!; "
                   "for i in $(seq 1 300); do [ -e device.txt ] && break; sleep 0.1; done; "
                   "for i in $(seq 1 100); do kill -TERM $pid 2>/dev/null || break; sleep 0.2; done; "
                   "wait $pid; echo $?)");
    EXPECT_EQ(result.output, "0\n");
    EXPECT_TRUE(std::filesystem::exists(home / "Velomar.ini"));
}

}  // namespace
}  // namespace velomar::ui
