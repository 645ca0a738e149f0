/*
 * Retries read(2) only while it fails with EINTR; any other error gives nullopt, and a short count
 * is returned as it is, for the caller to loop on.
 */
#include "platform/ReadSome.h"

#include <unistd.h>

#include <cerrno>

namespace velomar::platform {

std::optional<std::size_t> ReadSome(int fd, std::span<char> buffer)
{
    for (;;) {
        const auto got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

}  // namespace velomar::platform
