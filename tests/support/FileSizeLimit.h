#pragma once
// Lowers the process's file size limit for the life of the object, so that
// writes fail part-way as on a full disk (root included), and ignores the
// signal such a write would raise.
#include <sys/resource.h>

#include <csignal>

namespace velomar::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace velomar::test
