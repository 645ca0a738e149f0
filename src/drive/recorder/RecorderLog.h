#pragma once
// Lines for the log window (WM_LOG_TEXT): kind 0 information, shown blue;
// kind 1 errors, shown red. Nothing is built when no log window is open.
#include <cstdint>
#include <string>

namespace velomar::platform {
class MessageTarget;
}

namespace velomar::drive {

enum class LogKind : std::intptr_t { Information = 0, Error = 1 };

// The text travels in a copy of at most 1023 bytes, as the log window takes it.
void LogLine(platform::MessageTarget* log, const std::string& text, LogKind kind);

}  // namespace velomar::drive
