#pragma once
// What a file the user names for output really is, before anything is written
// to it. Every writer puts a new file beside its target and renames it over
// the target; that is right for a regular file or a new name, and wrong for
// anything else: renamed over a device, a pipe or a socket, the new file
// would take its place (run as root, "-o /dev/null" would replace the
// device). A symbolic link is followed, so the file it names is written and
// the link stays.
#include <filesystem>

namespace velomar::platform {

enum class OutputKind {
    NewName,      // nothing there yet: the file is created
    RegularFile,  // replaced whole
    Folder,
    Device,  // a character or block device, /dev/null among them
    Pipe,    // a FIFO
    Socket,
    Unusable,  // cannot be looked at (no permission, a name too long, a link loop): see `error`
};

struct OutputTarget {
    std::filesystem::path file;  // the path to write: a symbolic link's destination
    OutputKind kind = OutputKind::NewName;
    int error = 0;  // the errno behind Unusable

    // Whether a new file may take this one's place.
    bool Writable() const { return kind == OutputKind::NewName || kind == OutputKind::RegularFile; }
};

OutputTarget ExamineOutput(const std::filesystem::path& target);

// Whether `file` is an existing file the user is not to change: nobody has
// write permission on it (made so on purpose; root could write it anyway),
// or this user has none. A new file beside it renamed over it would
// replace it all the same, so writers ask first.
bool IsReadOnlyFile(const std::filesystem::path& file);

// The folder a new file for `file` is made in, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

}  // namespace velomar::platform
