#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/UniqueFd.h"

namespace velomar::platform {
namespace {

// The file that is really replaced: the destination of a symbolic link.
std::filesystem::path ResolveTarget(const std::filesystem::path& target)
{
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        const auto resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) {
            return resolved;
        }
    }
    return target;
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The owner and permissions of the file being replaced; none for a new
// file, which keeps what the umask gave it at creation.
std::optional<struct stat> ExistingFile(const std::filesystem::path& target)
{
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return status;
    }
    return std::nullopt;
}

// Owner first: changing the owner clears set-id bits that the mode restores.
// Only root may give a file away, so a lost owner is no reason to fail.
bool TakeOwnerAndMode(int fd, const std::optional<struct stat>& old)
{
    if (!old) {
        return true;
    }
    [[maybe_unused]] const int ownerKept = ::fchown(fd, old->st_uid, old->st_gid);
    return ::fchmod(fd, old->st_mode & 07777) == 0;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new, empty file beside the target, removed again unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 16 && !fd_.IsOpen(); ++attempt) {
            // Appended rather than written `"." + name`: GCC 12 warns
            // falsely about that form at -O2 (-Wrestrict, GCC bug 105651).
            std::string name = ".";
            name += target.filename().string();
            name += ".new-";
            name += std::to_string(::getpid());
            name += '-';
            name += std::to_string(counter++);
            path_ = FolderOf(target) / name;
            fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_.IsOpen() && errno != EEXIST) {
                break;
            }
        }
        if (!fd_.IsOpen()) {
            path_.clear();
        }
    }
    ~TemporaryFile()
    {
        if (!path_.empty()) {
            fd_.Close();
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return fd_.IsOpen(); }

    bool WriteAndClose(std::string_view bytes, const std::optional<struct stat>& old)
    {
        const bool written = TakeOwnerAndMode(fd_.Get(), old) && WriteAll(fd_.Get(), bytes) &&
                             ::fsync(fd_.Get()) == 0;
        const bool closed = fd_.Close();
        return written && closed;
    }

    bool RenameOver(const std::filesystem::path& target)
    {
        if (std::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    std::filesystem::path path_;
    UniqueFd fd_;
};

// The rename is durable only once the folder's entry is on disk.
void SyncFolder(const std::filesystem::path& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        ::fsync(fd.Get());
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const auto file = ResolveTarget(target);
    TemporaryFile temporary(file);
    if (!temporary.IsOpen() || !temporary.WriteAndClose(bytes, ExistingFile(file)) ||
        !temporary.RenameOver(file)) {
        return false;
    }
    SyncFolder(FolderOf(file));
    return true;
}

}  // namespace velomar::platform
