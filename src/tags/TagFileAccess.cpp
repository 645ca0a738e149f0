/*
 * Writes a tag change through a copy of the file. ChangeTagThroughCopy first checks that the file
 * is a regular file and may be written. It then lets platform::ReplaceFileAtomically give it a
 * copy path, fills that copy from the file and runs the caller's TagChange on it. A failed copy or
 * a problem from the change makes the callback return false, and the result tells those cases
 * apart.
 */
#include "tags/TagFileAccess.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/OutputFile.h"

namespace velomar::tags {

namespace {

// A file counts as writable only when stat succeeds on it and the platform does not report it
// read-only.
bool MayWrite(const std::filesystem::path& file)
{
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && !platform::IsReadOnlyFile(file);
}

}  // namespace

std::optional<TagWriteFailure> ChangeTagThroughCopy(const std::filesystem::path& file,
                                                    const TagChange& change)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return TagWriteFailure{TagWriteProblem::Unreadable, file};
    }
    if (!MayWrite(file)) {
        return TagWriteFailure{TagWriteProblem::ReadOnly, file};
    }
    std::optional<TagWriteProblem> problem;
    const auto written = platform::ReplaceFileAtomically(file, [&](int, const std::filesystem::path& copy) {
        std::error_code copyError;
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, copyError);
        if (copyError) {
            // The callback can only answer true or false, so errno carries the copy error out of
            // it.
            errno = copyError.value();
            return false;
        }
        problem = change(copy);
        return !problem;
    });
    // A problem from the change is reported ahead of the general WriteFailed, so the caller learns
    // what the change itself refused.
    if (problem) {
        return TagWriteFailure{*problem, file};
    }
    if (!written.Done()) {
        return TagWriteFailure{TagWriteProblem::WriteFailed, file};
    }
    return std::nullopt;
}

}  // namespace velomar::tags
