#pragma once
// One program per program folder: the first start holds a lock on a file
// there for as long as it runs. The kernel drops the lock when the process
// ends, however it ends, so a crash never leaves a stale lock behind.
#include <filesystem>
#include <string>
#include <variant>

namespace velomar::platform {

class InstanceLock {
public:
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    enum class Refusal { HeldByAnother, Failed };
    struct Refused {
        Refusal why = Refusal::Failed;
        std::string reason;  // the system's words when it failed
    };

    // Takes the lock on `file`, creating it when needed.
    static std::variant<InstanceLock, Refused> Acquire(const std::filesystem::path& file);

private:
    explicit InstanceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace velomar::platform
