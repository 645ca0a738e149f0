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

#include "platform/StaleParts.h"
#include "platform/UniqueFd.h"

namespace velomar::platform {
namespace {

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
        // Named as every partial file of this program is, so the next writer
        // into the folder removes one a killed process left behind.
        RemoveStaleParts(FolderOf(target));
        for (int attempt = 0; attempt < 16 && !fd_.IsOpen(); ++attempt) {
            // Appended rather than written `".velomar-" + pid`: GCC 12 warns
            // falsely about that form at -O2 (-Wrestrict, GCC bug 105651).
            std::string name = ".velomar-";
            name += std::to_string(::getpid());
            name += '-';
            name += std::to_string(counter++);
            name += ".part.";
            name += target.filename().string();
            path_ = FolderOf(target) / name;
            fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_.IsOpen() && errno != EEXIST) {
                break;
            }
        }
        if (!fd_.IsOpen()) {
            openError_ = errno;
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
    int OpenError() const { return openError_; }

    // 0, or the errno of the step that failed.
    int FillAndClose(const FileFiller& fill, const std::optional<struct stat>& old)
    {
        errno = 0;
        const bool filled = TakeOwnerAndMode(fd_.Get(), old) && fill(fd_.Get(), path_);
        if (!filled) {
            const int error = errno != 0 ? errno : EIO;
            fd_.Close();
            return error;
        }
        const bool written = ::fsync(fd_.Get()) == 0;
        const int error = written ? 0 : errno;
        const bool closed = fd_.Close();
        return error != 0 ? error : closed ? 0 : errno;
    }

    int RenameOver(const std::filesystem::path& target)
    {
        if (std::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        path_.clear();
        return 0;
    }

private:
    std::filesystem::path path_;
    UniqueFd fd_;
    int openError_ = 0;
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

FileWrite WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    return ReplaceFileAtomically(target, [bytes](int fd, const std::filesystem::path&) {
        return WriteAll(fd, bytes);
    });
}

FileWrite ReplaceFileAtomically(const std::filesystem::path& target, const FileFiller& fill)
{
    const OutputTarget examined = ExamineOutput(target);
    FileWrite outcome{examined.file, examined.kind, examined.error};
    if (!examined.Writable()) {
        return outcome;
    }
    TemporaryFile temporary(examined.file);
    if (!temporary.IsOpen()) {
        outcome.error = temporary.OpenError();
        return outcome;
    }
    outcome.error = temporary.FillAndClose(fill, ExistingFile(examined.file));
    if (outcome.error == 0) {
        outcome.error = temporary.RenameOver(examined.file);
    }
    if (outcome.error == 0) {
        SyncFolder(FolderOf(examined.file));
    }
    return outcome;
}

}  // namespace velomar::platform
