#include "platform/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

namespace velomar::platform::profile {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closing can report a delayed write error, so callers that wrote check it.
    bool Close() { return !IsOpen() || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A new file beside the target, removed again unless it was renamed.
class TemporaryFile {
public:
    static TemporaryFile CreateBeside(const std::filesystem::path& target)
    {
        static std::atomic<unsigned> counter{0};
        const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            const auto name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++) + "-" + std::to_string(stamp % 1000000);
            auto path = folder / name;
            FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd.IsOpen()) {
                return TemporaryFile(std::move(path), std::move(fd));
            }
            if (errno != EEXIST) {
                break;
            }
        }
        return TemporaryFile({}, FileDescriptor());
    }

    ~TemporaryFile()
    {
        fd_.Close();
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(TemporaryFile&& other) noexcept
        : path_(std::exchange(other.path_, {})), fd_(std::move(other.fd_))
    {
    }
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return fd_.IsOpen(); }
    int Descriptor() const { return fd_.Get(); }
    bool Close() { return fd_.Close(); }

    bool RenameOver(const std::filesystem::path& target)
    {
        if (std::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    TemporaryFile(std::filesystem::path path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd))
    {
    }

    std::filesystem::path path_;
    FileDescriptor fd_;
};

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushToDisk(int fd)
{
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Owner first: changing the owner clears set-id bits that the mode restores.
// Returns whether both were kept (only root may give a file away).
bool TakeOwnerAndModeOf(const std::filesystem::path& oldFile, int fd)
{
    struct stat old {};
    if (::stat(oldFile.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return false;
    }
    const bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    return ::fchmod(fd, old.st_mode & 07777) == 0 && ownerKept;
}

// The rename is durable only once the folder's entry is on disk; the file is
// already replaced either way, so a failure here is not reported.
void FlushFolder(const std::filesystem::path& file)
{
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        FlushToDisk(fd.Get());
    }
}

std::filesystem::path FollowLinks(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error)) {
        return file;
    }
    auto target = std::filesystem::canonical(file, error);
    return error ? file : target;
}

bool ReadUpTo(int fd, std::size_t limit, std::string& text)
{
    char buffer[65536];
    while (text.size() < limit) {
        const auto wanted = std::min(sizeof buffer, limit - text.size());
        const auto got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace

FileContents ReadFileCapped(const std::filesystem::path& file, std::size_t limit)
{
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        return {{}, errno == ENOENT || errno == ENOTDIR};
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {{}, false};
    }
    FileContents contents;
    // One byte past the limit tells a file of exactly the limit from a longer one.
    const bool readable = ReadUpTo(fd.Get(), limit + 1, contents.text);
    contents.complete = readable && contents.text.size() <= limit;
    if (contents.text.size() > limit) {
        contents.text.resize(limit);
        const auto lastLineEnd = contents.text.rfind('\n');
        contents.text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return contents;
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    const auto target = FollowLinks(file);
    auto temporary = TemporaryFile::CreateBeside(target);
    if (!temporary.IsOpen()) {
        return false;
    }
    // The settings must be saved even where the old owner cannot be kept.
    TakeOwnerAndModeOf(target, temporary.Descriptor());
    if (!WriteAll(temporary.Descriptor(), bytes) || !FlushToDisk(temporary.Descriptor()) ||
        !temporary.Close() || !temporary.RenameOver(target)) {
        return false;
    }
    FlushFolder(target);
    return true;
}

}  // namespace velomar::platform::profile
