#pragma once
// Replacing a whole file so that a reader, a crash or a full disk never sees
// it half written: the bytes go to a new file beside it, which then takes the
// old one's place by a rename.
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/OutputFile.h"

namespace velomar::platform {

// How a write ended: the file written (a link's destination) and what it was,
// or why it failed.
struct FileWrite {
    std::filesystem::path file;
    OutputKind kind = OutputKind::NewName;  // a kind that is no file was refused
    int error = 0;                          // errno of a failed step

    bool Done() const { return error == 0 && (kind == OutputKind::NewName || kind == OutputKind::RegularFile); }
};

// Writes bytes to a new file in the target's folder, flushes it to disk and
// renames it over the target. A symbolic link is followed, so the link stays
// and its destination is replaced; an existing file's owner (where
// allowed) and permissions are kept. Only a regular file or a new name is
// written; a folder, device, pipe or socket is refused untouched.
// When anything fails the target is untouched and the new file removed.
FileWrite WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Fills the new file: given its open descriptor and its path (for code
// that opens the file itself), returns false with errno set when it fails.
using FileFiller = std::function<bool(int fd, const std::filesystem::path& path)>;

// WriteFileAtomically for a file whose bytes are streamed rather than held.
FileWrite ReplaceFileAtomically(const std::filesystem::path& target, const FileFiller& fill);

}  // namespace velomar::platform
