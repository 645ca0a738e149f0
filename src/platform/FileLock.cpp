/*
 * Takes an exclusive flock on a lock file beside the shared file, held until the descriptor closes
 * along with the object.
 */
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <string>

namespace velomar::platform {

FileLock::FileLock(const std::filesystem::path& shared)
    : fd_(::open(LockFileOf(shared).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
{
    if (fd_.IsOpen()) {
        // A wait cut short by a signal is retried; any other failure leaves the holder unlocked.
        while (::flock(fd_.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

std::filesystem::path FileLock::LockFileOf(const std::filesystem::path& shared)
{
    std::string name = ".";
    name += shared.filename().string();
    name += ".lock";
    return shared.parent_path() / name;
}

}  // namespace velomar::platform
