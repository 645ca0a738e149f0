// What a named output is before it is written, the atomic writer that acts
// on it, and the partial files a killed process leaves.
#include "platform/AtomicFile.h"
#include "platform/OutputFile.h"
#include "platform/StaleParts.h"
#include "support/EndedProcess.h"
#include "support/TempFolder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>
#include <string>

namespace velomar::platform {
namespace {

using velomar::test::EndedProcess;

using velomar::test::ReadFile;
using velomar::test::TempFolder;
using velomar::test::WriteFile;

TEST(ExamineOutput, TellsEachKindOfTargetAndFollowsLinks)
{
    TempFolder folder;
    WriteFile(folder / "file.wav", "old");
    std::filesystem::create_directory(folder / "dir");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // A relative link target resolves against the link's own folder, so link names the file.wav
    // beside it.
    std::filesystem::create_symlink("file.wav", folder / "link");
    std::filesystem::create_symlink(folder / "missing.wav", folder / "dangling");
    std::filesystem::create_symlink("fifo", folder / "link-to-fifo");
    // A link to its own name can never resolve, so looking it up fails with ELOOP.
    std::filesystem::create_symlink("loop", folder / "loop");

    struct Case {
        const char* name;
        std::filesystem::path target;
        OutputKind kind;
        std::filesystem::path file;
    };
    // Each case gives the kind ExamineOutput should report and the file left after following
    // links. A dangling link is a NewName whose file is the missing target, so a write through it
    // would create missing.wav.
    const Case cases[] = {
        {"new name", folder / "new.wav", OutputKind::NewName, folder / "new.wav"},
        {"regular file", folder / "file.wav", OutputKind::RegularFile, folder / "file.wav"},
        {"link to a file", folder / "link", OutputKind::RegularFile, folder / "file.wav"},
        {"dangling link", folder / "dangling", OutputKind::NewName, folder / "missing.wav"},
        {"folder", folder / "dir", OutputKind::Folder, folder / "dir"},
        {"fifo", folder / "fifo", OutputKind::Pipe, folder / "fifo"},
        {"link to a fifo", folder / "link-to-fifo", OutputKind::Pipe, folder / "fifo"},
        {"character device", "/dev/null", OutputKind::Device, "/dev/null"},
    };
    for (const Case& c : cases) {
        const OutputTarget examined = ExamineOutput(c.target);
        EXPECT_EQ(examined.kind, c.kind) << c.name;
        EXPECT_EQ(examined.file, c.file) << c.name;
        // Only a new name or a regular file counts as writable; folders, pipes and devices do not.
        EXPECT_EQ(examined.Writable(), c.kind == OutputKind::NewName || c.kind == OutputKind::RegularFile)
            << c.name;
    }
    const OutputTarget loop = ExamineOutput(folder / "loop");
    EXPECT_EQ(loop.kind, OutputKind::Unusable);
    EXPECT_EQ(loop.error, ELOOP);
    // A path below a regular file fails with ENOTDIR, which ExamineOutput keeps in error.
    const OutputTarget underFile = ExamineOutput(folder / "file.wav" / "x");
    EXPECT_EQ(underFile.kind, OutputKind::Unusable);
    EXPECT_EQ(underFile.error, ENOTDIR);
}

TEST(ExamineOutput, TellsASocket)
{
    TempFolder folder;
    const auto path = folder / "socket";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A Unix socket path must fit in sun_path together with its terminating zero, hence the strict
    // less-than before strcpy.
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket file at the path, which ExamineOutput must then report as Socket.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(ExamineOutput(path).kind, OutputKind::Socket);
    ::close(fd);
}

TEST(WriteFileAtomically, ReplacesOnlyAFileAndWritesThroughALink)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Writing to a pipe is refused before anything touches it: the result names the Pipe kind, and
    // lstat still finds the fifo.
    const FileWrite refused = WriteFileAtomically(folder / "fifo", "text");
    EXPECT_FALSE(refused.Done());
    EXPECT_EQ(refused.kind, OutputKind::Pipe);
    struct stat status {};
    ASSERT_EQ(::lstat((folder / "fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still there";

    WriteFile(folder / "target.txt", "old");
    std::filesystem::create_symlink("target.txt", folder / "link.txt");
    // Writing through a link replaces the file the link names and leaves the link itself in place.
    const FileWrite written = WriteFileAtomically(folder / "link.txt", "new");
    EXPECT_TRUE(written.Done());
    EXPECT_EQ(ReadFile(folder / "target.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt")) << "the link stays a link";

    // A missing folder fails with the errno of the failed call, here ENOENT.
    const FileWrite missingFolder = WriteFileAtomically(folder / "none" / "x.txt", "text");
    EXPECT_FALSE(missingFolder.Done());
    EXPECT_EQ(missingFolder.error, ENOENT) << "the system's reason is kept";
}

TEST(IsReadOnlyFile, IsAFileWithoutWritePermission)
{
    TempFolder folder;
    WriteFile(folder / "locked.txt", "x");
    WriteFile(folder / "open.txt", "x");
    // With only owner read left, IsReadOnlyFile is true; it is false for a writable file and for a
    // missing one.
    std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::owner_read);
    EXPECT_TRUE(IsReadOnlyFile(folder / "locked.txt"));
    EXPECT_FALSE(IsReadOnlyFile(folder / "open.txt"));
    EXPECT_FALSE(IsReadOnlyFile(folder / "missing.txt"));
}

TEST(PartialFileOwner, ReadsTheProcessFromTheNamesWritersGive)
{
    // Names take the form .velomar-PID-N.part or .velomar-image-PID-N.ext.part, and text may
    // follow .part. after the counter. Rejected cases: no counter, a PID that is not a number,
    // negative, zero or too large to be one, another suffix, .partial, and no leading dot.
    const struct {
        const char* name;
        std::optional<pid_t> owner;
    } cases[] = {
        {".velomar-1234-0.part", 1234},
        {".velomar-image-99-3141592.bin.part", 99},
        {".velomar-image-99-3141592.cue.part", 99},
        {".velomar-12.part", std::nullopt},
        {".velomar-x-0.part", std::nullopt},
        {".velomar-1234-0.wav", std::nullopt},
        {".velomar-77-2.part.song.flac", 77},
        {".velomar-77-2.partial.flac", std::nullopt},
        {"velomar-1234-0.part", std::nullopt},
        {".velomar--5-0.part", std::nullopt},
        {".velomar-0-0.part", std::nullopt},
        {".velomar-99999999999999-0.part", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartialFileOwner(c.name), c.owner) << c.name;
    }
}

TEST(RemoveStaleParts, RemovesOnlyPartsOfEndedProcesses)
{
    TempFolder folder;
    // Parts named after EndedProcess must go. Parts named after the parent process or this
    // process, and names that are no parts, must stay.
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    const std::string gone[] = {".velomar-" + ended + "-0.part", ".velomar-image-" + ended + "-7.bin.part",
                                ".velomar-" + ended + "-3.part.Velomar.ini"};
    const std::string kept[] = {".velomar-" + running + "-0.part", ".velomar-" + own + "-0.part",
                                "song.wav", ".velomar-" + ended + "-0.wav"};
    for (const auto& name : gone) {
        WriteFile(folder / name, "x");
    }
    for (const auto& name : kept) {
        WriteFile(folder / name, "x");
    }
    RemoveStaleParts(folder.Path());
    for (const auto& name : gone) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
}

// A writer killed between creating its new file and renaming it leaves the
// new file; the next replacement in that folder takes it away, and its own
// leaves nothing beside the target.
TEST(WriteFileAtomically, RemovesWhatAKilledWriterLeftAndLeavesNothingOfItsOwn)
{
    TempFolder folder;
    // The leftover looks like a part of Velomar.ini from a process that has ended, so the next
    // atomic write in this folder removes it.
    const std::string left = ".velomar-" + std::to_string(EndedProcess()) + "-0.part.Velomar.ini";
    WriteFile(folder / left, "half");
    ASSERT_TRUE(WriteFileAtomically(folder / "Velomar.ini", "[GENERAL]\n").Done());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Only the target may remain: neither the old part nor the new write's own temporary file.
    EXPECT_EQ(names, std::vector<std::string>{"Velomar.ini"});
}

}  // namespace
}  // namespace velomar::platform
