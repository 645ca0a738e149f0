#include "platform/PartialFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/StaleParts.h"

namespace velomar::platform {

namespace {

// A name no other writer beside the same target uses at the same time. It
// leaves the target's own name out: a target named to the file system's
// limit must still get a new file beside it.
std::filesystem::path PartialName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    // Appended rather than written `".velomar-" + ...`: GCC 12 warns falsely
    // about that form at -O2 and above (-Wrestrict, GCC bug 105651).
    std::string name = ".velomar-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter++);
    name += ".part";
    return FolderOf(target) / name;
}

}  // namespace

PartialFile::~PartialFile()
{
    Discard();
}

bool PartialFile::Open(const std::filesystem::path& target)
{
    Discard();
    const OutputTarget examined = ExamineOutput(target);
    kind_ = examined.kind;
    error_ = examined.error;
    if (!examined.Writable()) {
        return false;
    }
    target_ = examined.file;
    RemoveStaleParts(FolderOf(target_));
    partial_ = PartialName(target_);
    fd_.Reset(::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd_.IsOpen()) {
        partial_.clear();
        return Failed();
    }
    return true;
}

bool PartialFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!fd_.IsOpen()) {
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd_.Get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return Failed();
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool PartialFile::Failed()
{
    error_ = errno;
    return false;
}

bool PartialFile::Commit()
{
    if (!fd_.IsOpen()) {
        return false;
    }
    const bool written = ::fsync(fd_.Get()) == 0 || Failed();
    const bool closed = fd_.Close() || Failed();
    // The target is looked at again: something else may have taken its name
    // since Open, and a rename would replace a device as readily as a file.
    const OutputTarget now = ExamineOutput(target_);
    if (written && closed && !now.Writable()) {
        kind_ = now.kind;
        error_ = now.error;
    }
    const bool renamed =
        written && closed && now.Writable() && (::rename(partial_.c_str(), target_.c_str()) == 0 || Failed());
    if (!renamed) {
        Discard();
        return false;
    }
    partial_.clear();
    return true;
}

void PartialFile::Discard()
{
    fd_.Close();
    if (!partial_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        partial_.clear();
    }
}

}  // namespace velomar::platform
