#include "platform/StaleParts.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace velomar::platform {
namespace {

bool ProcessGone(pid_t process)
{
    // EPERM: it runs, under another user.
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::optional<pid_t> PartialFileOwner(std::string_view fileName)
{
    constexpr std::string_view kPrefix = ".velomar-";
    constexpr std::string_view kImage = "image-";
    constexpr std::string_view kSuffix = ".part";
    // ".part" ends the name, or stands before the target's own name where
    // the partial file must keep the target's extension (a tag written into
    // a copy is read by the kind its extension says).
    const bool partial = fileName.ends_with(kSuffix) || fileName.find(".part.") != std::string_view::npos;
    if (!fileName.starts_with(kPrefix) || !partial) {
        return std::nullopt;
    }
    fileName.remove_prefix(kPrefix.size());
    if (fileName.starts_with(kImage)) {
        fileName.remove_prefix(kImage.size());
    }
    pid_t process = 0;
    const char* const last = fileName.data() + fileName.size();
    const auto [end, error] = std::from_chars(fileName.data(), last, process);
    if (error != std::errc{} || end == fileName.data() || end == last || *end != '-' || process <= 0) {
        return std::nullopt;
    }
    return process;
}

void RemoveStaleParts(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        const auto owner = PartialFileOwner(entries->path().filename().native());
        std::error_code ignored;
        if (owner && *owner != ::getpid() && ProcessGone(*owner) && entries->is_regular_file(ignored)) {
            std::filesystem::remove(entries->path(), ignored);
        }
    }
}

}  // namespace velomar::platform
