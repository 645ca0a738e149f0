#pragma once
// The partial files a killed process of this program leaves behind. Every
// writer names its partial file ".velomar-PID-..." or ".velomar-image-PID-...",
// ending in ".part" (or with ".part." before the target's own name), so that
// the next writer in the folder can tell whose it is and remove it once that
// process is gone.
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace velomar::platform {

// The process a partial file's name says wrote it; none for any other name.
std::optional<pid_t> PartialFileOwner(std::string_view fileName);

// Removes the partial files in `folder` whose process no longer runs. A file
// of a live process, or of a process another user runs, stays.
void RemoveStaleParts(const std::filesystem::path& folder);

}  // namespace velomar::platform
