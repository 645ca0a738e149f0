#pragma once
// A lock that processes take in turn around a read-change-write of a shared
// file. The lock sits on a file of its own beside the shared one: the shared
// file is replaced by a rename on each write, and a lock on the replaced file
// would no longer keep anyone out.
#include <filesystem>

#include "platform/UniqueFd.h"

namespace velomar::platform {

class FileLock {
public:
    // Waits until no other process holds the lock of `shared`. Where the lock
    // file cannot be made (a read-only folder), the holder goes unlocked: the
    // shared file cannot be written there either.
    explicit FileLock(const std::filesystem::path& shared);

    // The lock file of `shared`: ".NAME.lock" beside it.
    static std::filesystem::path LockFileOf(const std::filesystem::path& shared);

private:
    UniqueFd fd_;
};

}  // namespace velomar::platform
