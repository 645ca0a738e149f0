/*
 * Reads a profile file up to a byte limit and reports whether the whole file was read.
 * ReadFileCapped opens the file and accepts only regular files. ReadUpTo pulls chunks through
 * ReadSome until end of file, an error or one byte past the limit. Text over the limit is cut back
 * to its last full line.
 */
#include "platform/ProfileFile.h"

#include "platform/ReadSome.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace velomar::platform::profile {
namespace {

bool ReadUpTo(int fd, std::size_t limit, std::string& text)
{
    char buffer[65536];
    while (text.size() < limit) {
        const auto wanted = std::min(sizeof buffer, limit - text.size());
        const std::optional<std::size_t> got = ReadSome(fd, std::span(buffer, wanted));
        // An empty optional means a read error and marks the contents incomplete. Zero bytes means
        // end of file.
        if (!got) {
            return false;
        }
        if (*got == 0) {
            break;
        }
        text.append(buffer, *got);
    }
    return true;
}

}  // namespace

FileContents ReadFileCapped(const std::filesystem::path& file, std::size_t limit)
{
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer; the fstat check then rejects it.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        // A missing file, or a missing folder on its path, reads as empty and complete, so it can
        // be saved as a new file. Any other open failure is incomplete.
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
        // With no '\n' in the first limit bytes, nothing is kept, so a half line is never parsed.
        contents.text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    return contents;
}

}  // namespace velomar::platform::profile
