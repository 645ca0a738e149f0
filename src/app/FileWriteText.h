#pragma once
// The message for an output file that could not be written, with its cause:
// a target that is no file, or the system's reason (a full disk, a read-only
// folder, no permission).
#include <filesystem>
#include <string>

#include "platform/OutputFile.h"

namespace velomar::app {

// `kind` is what the target was found to be, `error` the errno of the step
// that failed (0 when unknown).
std::string FileWriteFailureText(const std::filesystem::path& file, platform::OutputKind kind, int error);

}  // namespace velomar::app
