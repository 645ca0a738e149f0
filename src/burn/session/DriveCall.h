#pragma once
// How a session runs a drive command it must wait for: a window runs it
// beside its own thread and keeps answering; the command line calls it.
#include <functional>

namespace velomar::burn {

// Returns once `command` has ended. Empty: the command runs on the caller's
// thread.
using DriveCall = std::function<void(const std::function<void()>& command)>;

}  // namespace velomar::burn
