/*
 * Finds out what an output path really names before anything is written to it. ExamineOutput
 * follows symbolic links one at a time with lstat and LinkDestination until it reaches something
 * that is not a link, a missing name, an error or too many links. KindOf sorts what it reaches
 * into an OutputKind. FolderOf and IsReadOnlyFile answer the questions a writer asks before
 * putting its new file beside the target.
 */
#include "platform/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace velomar::platform {
namespace {

// The kernel's own bound on links followed in one path.
constexpr int kMostLinks = 40;

// Any type the checks above do not match is reported as Socket; ExamineOutput never passes a link
// here.
OutputKind KindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return OutputKind::RegularFile;
    }
    if (S_ISDIR(mode)) {
        return OutputKind::Folder;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return OutputKind::Device;
    }
    if (S_ISFIFO(mode)) {
        return OutputKind::Pipe;
    }
    return OutputKind::Socket;
}

// The destination a link names, relative to the link's folder unless absolute.
std::filesystem::path LinkDestination(const std::filesystem::path& link, int& error)
{
    // readlink writes no terminating NUL, so the length it returns is the only end marker.
    std::string destination(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), destination.data(), destination.size());
    // A result that fills the whole buffer may have been cut short, so it is refused as
    // ENAMETOOLONG rather than used.
    if (length < 0 || static_cast<std::size_t>(length) >= destination.size()) {
        error = length < 0 ? errno : ENAMETOOLONG;
        return {};
    }
    destination.resize(static_cast<std::size_t>(length));
    const std::filesystem::path named(destination);
    // A relative destination is resolved from the link's folder, not the working directory: link
    // "out/a.wav" naming "b.wav" gives "out/b.wav".
    return named.is_absolute() ? named : FolderOf(link) / named;
}

}  // namespace

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    // "song.wav" has no parent, so it gives "."; "/song.wav" gives "/".
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

bool IsReadOnlyFile(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // The access check uses this process's real user, so a file with write bits that this user
    // still cannot write also counts as read-only.
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

OutputTarget ExamineOutput(const std::filesystem::path& target)
{
    OutputTarget examined{target, OutputKind::NewName, 0};
    // Runs at most 41 times, so a chain of up to 40 links resolves, and a 41st link ends the loop
    // with ELOOP.
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::lstat(examined.file.c_str(), &status) != 0) {
            // ENOENT leaves the kind NewName with the path reached so far, so a dangling link's
            // destination becomes the file to create.
            if (errno != ENOENT) {
                examined.kind = OutputKind::Unusable;
                examined.error = errno;
            }
            return examined;
        }
        if (!S_ISLNK(status.st_mode)) {
            examined.kind = KindOf(status.st_mode);
            return examined;
        }
        // A dangling link names the file to create.
        auto destination = LinkDestination(examined.file, examined.error);
        if (examined.error != 0) {
            examined.kind = OutputKind::Unusable;
            return examined;
        }
        examined.file = std::move(destination);
    }
    examined.kind = OutputKind::Unusable;
    examined.error = ELOOP;
    return examined;
}

}  // namespace velomar::platform
