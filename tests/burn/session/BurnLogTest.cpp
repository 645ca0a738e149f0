/*
 * Checks the burn log with a clock fixed by the test. Each appended line is stamped as
 * "[hh:mm:ss]", four spaces, the message and one CRLF, and the bare message is kept beside the
 * stamped text. Take accepts only log-text messages, and their second number picks info (0) or
 * error (1), which also sets the line colour.
 */
#include "burn/session/BurnLog.h"

#include <gtest/gtest.h>

#include "platform/MessageIds.h"

namespace velomar::burn {
namespace {

// Builds a log whose clock always returns the given time, so every stamp in a test is known in
// advance.
BurnLog LogAt(LocalTime time)
{
    return BurnLog([time] { return time; });
}

TEST(BurnLog, StampsEachLineWithTheLocalTime)
{
    auto log = LogAt({7, 5, 9});
    log.Append("Burning audio cd started", LogKind::Info);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[07:05:09]    Burning audio cd started\r\n");
    EXPECT_EQ(StampLogLine({23, 59, 0}, "x"), "[23:59:00]    x\r\n");
}

TEST(BurnLog, SenseLinesKeepOneLineEnd)
{
    auto log = LogAt({12, 0, 1});
    // The message already ends in CRLF. The stamped text still ends in a single CRLF, and the bare
    // message keeps none.
    log.Append("Error: sense key = 03,sense code = 0c,qual_code = 00\r\n", LogKind::Error);
    EXPECT_EQ(log.Lines()[0].text, "[12:00:01]    Error: sense key = 03,sense code = 0c,qual_code = 00\r\n");
    EXPECT_EQ(log.Lines()[0].message, "Error: sense key = 03,sense code = 0c,qual_code = 00");
}

TEST(BurnLog, TakesLogMessagesByKindAndNothingElse)
{
    auto log = LogAt({1, 2, 3});
    log.Take({platform::WM_LOG_TEXT, 0, 0, "started", {}});
    // A second number of 1 makes an error line. The burn-done message below is ignored even though
    // it carries text.
    log.Take({platform::WM_LOG_TEXT, 0, 1, "failed", {}});
    log.Take({platform::WM_BURN_DONE, 0, 0, "not a log line", {}});
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].kind, LogKind::Info);
    EXPECT_EQ(log.Lines()[0].Colour(), 0x7D0000u);  // RGB(0, 0, 125)
    EXPECT_EQ(log.Lines()[1].kind, LogKind::Error);
    EXPECT_EQ(log.Lines()[1].Colour(), 0x00007Du);  // RGB(125, 0, 0)
    EXPECT_EQ(log.WholeText(), "[01:02:03]    started\r\n[01:02:03]    failed\r\n");
}

}  // namespace
}  // namespace velomar::burn
