/*
 * Posts one line to the log window as a WM_LOG_TEXT message, with the kind in lParam; a null
 * target means nothing is posted.
 */
#include "drive/recorder/RecorderLog.h"

#include <utility>

#include "platform/MessageIds.h"

namespace velomar::drive {

namespace {

constexpr std::size_t kLogTextLimit = 1024;

}  // namespace

void LogLine(platform::MessageTarget* log, const std::string& text, LogKind kind)
{
    if (log == nullptr) {
        return;
    }
    platform::Message message;
    message.id = platform::WM_LOG_TEXT;
    message.text = text.substr(0, kLogTextLimit - 1);
    message.lParam = static_cast<std::intptr_t>(kind);
    log->Post(std::move(message));
}

}  // namespace velomar::drive
