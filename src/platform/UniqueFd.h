#pragma once
// The one owner of a file descriptor: closed with the object. A writer calls
// Close itself, since closing can report a delayed write error.
#include <unistd.h>

#include <utility>

namespace velomar::platform {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Close(); }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // True when nothing was open or the close succeeded.
    bool Close() { return !IsOpen() || ::close(std::exchange(fd_, -1)) == 0; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    // Hands the descriptor to a new owner (fdopen, for one).
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

}  // namespace velomar::platform
