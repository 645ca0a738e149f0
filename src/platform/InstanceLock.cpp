/*
 * Holds an exclusive flock on a file for the object's life. The descriptor is closed, and with it
 * the lock released, on destruction or move-assignment. A move hands the descriptor over and
 * leaves -1 behind.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace velomar::platform {

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1))
{
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::variant<InstanceLock, InstanceLock::Refused> InstanceLock::Acquire(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return Refused{Refusal::Failed, file.string() + ": " + std::strerror(errno)};
    }
    // LOCK_NB makes a held lock refuse at once instead of waiting. errno is saved first because
    // close may change it.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            // Another process holding the lock is an expected outcome, so no system text goes with
            // it.
            return Refused{Refusal::HeldByAnother, {}};
        }
        return Refused{Refusal::Failed, file.string() + ": " + std::strerror(error)};
    }
    return InstanceLock(descriptor);
}

}  // namespace velomar::platform
