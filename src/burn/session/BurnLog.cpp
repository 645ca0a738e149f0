/*
 * Stamps each log line with the clock's time, keeps it, then calls the registered listener. Line
 * ends are stripped before stamping, so each stored line ends in exactly one \r\n, and the bare
 * message is kept beside it.
 */
#include "burn/session/BurnLog.h"

#include "app/Texts.h"
#include "platform/MessageIds.h"

#include <ctime>

namespace velomar::burn {

namespace {

std::string_view WithoutLineEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

// Sense lines come with their own line end; the stamp adds the one end.
std::string StampLogLine(const LocalTime& time, std::string_view text)
{
    text = WithoutLineEnd(text);
    return app::FormatText("[%02d:%02d:%02d]    %s\r\n", {std::int64_t{time.hour}, std::int64_t{time.minute},
                                                         std::int64_t{time.second}, text});
}

LocalTime CurrentLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form, so threads that stamp lines at the same time do not
    // share one static result.
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

BurnLog::BurnLog(Clock clock) : clock_(clock ? std::move(clock) : Clock(CurrentLocalTime)) {}

void BurnLog::Append(std::string_view text, LogKind kind)
{
    lines_.push_back({StampLogLine(clock_(), text), kind, std::string(WithoutLineEnd(text))});
    if (onLine_) {
        onLine_(lines_.back());
    }
}

void BurnLog::Take(const platform::Message& message)
{
    if (message.id != platform::WM_LOG_TEXT) {
        return;
    }
    // Any lParam other than Error's value, including an unknown one, is logged as information.
    Append(message.text, message.lParam == static_cast<std::intptr_t>(LogKind::Error) ? LogKind::Error
                                                                                       : LogKind::Info);
}

std::string BurnLog::WholeText() const
{
    std::string text;
    // Concatenates the stamped lines; each already ends in \r\n, so no separator is added.
    for (const auto& line : lines_) {
        text += line.text;
    }
    return text;
}

}  // namespace velomar::burn
