#pragma once
// A file written in steps under a name of its own beside its target, which
// takes the target's place only once it is complete and on disk: a failed or
// abandoned file leaves the target as it was and nothing partial behind. The
// writers whose bytes come over time (WAV and FLAC files) share it.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/OutputFile.h"
#include "platform/UniqueFd.h"

namespace velomar::platform {

class PartialFile {
public:
    PartialFile() = default;
    // Removes the new file unless Commit succeeded.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Creates the new file beside `target`. The target must be a regular file
    // or a new name; a symbolic link is followed. Partial files that dead
    // processes left in the folder go.
    bool Open(const std::filesystem::path& target);
    bool IsOpen() const { return fd_.IsOpen(); }

    // Writes all of `bytes` at `offset` from the file's start.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

    // Flushes the file to disk and renames it over the target, which is
    // looked at again first.
    bool Commit();
    void Discard();

    // What the target was found to be, and the errno of the step that failed
    // (0 when none or unknown): app::FileWriteFailureText words them.
    OutputKind Kind() const { return kind_; }
    int Error() const { return error_; }

private:
    bool Failed();  // notes errno as the reason and gives false

    std::filesystem::path target_;
    std::filesystem::path partial_;
    UniqueFd fd_;
    OutputKind kind_ = OutputKind::NewName;
    int error_ = 0;
};

}  // namespace velomar::platform
