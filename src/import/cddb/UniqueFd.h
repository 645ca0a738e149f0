/*
 * Owns one descriptor: moving hands it over and leaves the source at -1, copying is refused, and
 * destruction or move-assignment closes the held one.
 */
#pragma once
// A file descriptor closed with the object.
#include <unistd.h>

#include <utility>

namespace velomar::import::cddb {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        // Self-move is skipped, since closing first would close the descriptor that is meant to be
        // kept.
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

private:
    void Close()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    int fd_ = -1;
};

}  // namespace velomar::import::cddb
