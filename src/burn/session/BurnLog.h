#pragma once
// The log window's content: time-stamped lines from the burn, the add
// worker and the drive, each coloured by its kind. The window shows it; the
// command line prints it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"

namespace velomar::burn {

// WM_LOG_TEXT's second parameter.
enum class LogKind : std::intptr_t { Info = 0, Error = 1 };

// Colours as 0x00BBGGRR: dark blue for information, dark red for errors.
inline constexpr std::uint32_t kInfoColour = 0x7D0000;
inline constexpr std::uint32_t kErrorColour = 0x00007D;

struct LogLine {
    std::string text;  // "[hh:mm:ss]    text\r\n"
    LogKind kind = LogKind::Info;
    std::string message;  // the text as it came, without stamp and line end
    std::uint32_t Colour() const { return kind == LogKind::Error ? kErrorColour : kInfoColour; }
};

struct LocalTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "[%02d:%02d:%02d]    %s\r\n".
std::string StampLogLine(const LocalTime& time, std::string_view text);

class BurnLog {
public:
    using Clock = std::function<LocalTime()>;
    // Lines are stamped with the local time unless a clock is given.
    explicit BurnLog(Clock clock = {});

    void Append(std::string_view text, LogKind kind);
    // A WM_LOG_TEXT message; other messages are not the log's and are ignored.
    void Take(const platform::Message& message);

    const std::vector<LogLine>& Lines() const { return lines_; }
    // What "C&opy" puts on the clipboard.
    std::string WholeText() const;

    // The window is shown on a failure and hidden by "&Close".
    bool Visible() const { return visible_; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }

    // Called after each new line, on the thread that appended it.
    void SetOnLine(std::function<void(const LogLine&)> onLine) { onLine_ = std::move(onLine); }

private:
    Clock clock_;
    std::vector<LogLine> lines_;
    bool visible_ = false;
    std::function<void(const LogLine&)> onLine_;
};

LocalTime CurrentLocalTime();

}  // namespace velomar::burn
