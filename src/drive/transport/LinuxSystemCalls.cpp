/*
 * Makes the system calls of a running Linux system: open, close, the SG_IO and SCSI-address
 * ioctls, flock, the listing of /dev nodes and the sysfs link between a block node and its generic
 * twin. Each call that can fail goes through Checked, which pairs the return value with errno.
 * LinuxSystemCalls returns the one instance the whole program uses.
 */
#include <fcntl.h>
#include <grp.h>
#include <scsi/scsi.h>
#include <sys/ioctl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "drive/transport/SystemCalls.h"

namespace velomar::drive::transport {

namespace {

// errno is read at once, before any other call can change it; a success reports error 0.
SystemResult Checked(int value)
{
    return SystemResult{value, value < 0 ? errno : 0};
}

// The number after the prefix, when the rest of the name is all digits.
std::optional<unsigned long> NodeNumber(const std::string& name, std::string_view prefix)
{
    // "sr" alone or "srx" give nothing, and "sr10" gives 10. The number is parsed so that sorting
    // can put sr2 before sr10.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return number;
}

// The effective group counts as well as the supplementary groups. getgroups is called once for the
// count and once to fill the list.
bool ProcessHasGroup(gid_t group)
{
    if (getegid() == group) {
        return true;
    }
    const int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int filled = getgroups(count, groups.data());
    return filled > 0 && std::find(groups.begin(), groups.begin() + filled, group) != groups.begin() + filled;
}

std::string GroupName(gid_t id)
{
    group entry{};
    group* found = nullptr;
    // getgrgid_r writes the group's strings into this buffer. A group that is not found, or a
    // buffer too small, falls back to the number as text.
    std::vector<char> text(4096);
    if (::getgrgid_r(id, &entry, text.data(), text.size(), &found) == 0 && found != nullptr) {
        return found->gr_name;
    }
    return std::to_string(id);
}

class Linux final : public SystemCalls {
public:
    SystemResult Open(const std::string& path, bool readWrite) override
    {
        const int access = readWrite ? O_RDWR : O_RDONLY;
        // O_NONBLOCK keeps the open from waiting on a drive with an empty tray, and O_CLOEXEC
        // keeps the descriptor out of child processes.
        return Checked(::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC));
    }

    void Close(int fd) override { ::close(fd); }

    SystemResult SgIo(int fd, sg_io_hdr& header) override { return Checked(::ioctl(fd, SG_IO, &header)); }

    SystemResult GetScsiId(int fd, sg_scsi_id& id) override
    {
        return Checked(::ioctl(fd, SG_GET_SCSI_ID, &id));
    }

    SystemResult GetIdLun(int fd, ScsiIdLun& idLun) override
    {
        int words[2] = {0, 0};
        const SystemResult result = Checked(::ioctl(fd, SCSI_IOCTL_GET_IDLUN, words));
        idLun.fourInOne = words[0];
        idLun.hostUniqueId = words[1];
        return result;
    }

    std::vector<std::string> ListDeviceNodes(std::string_view prefix) override
    {
        std::vector<std::pair<unsigned long, std::string>> found;
        std::error_code error;
        // The error_code form does not throw, so a /dev that cannot be read gives an empty list.
        for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
            const std::string name = entry.path().filename().string();
            if (const auto number = NodeNumber(name, prefix)) {
                found.emplace_back(*number, entry.path().string());
            }
        }
        // The pairs sort by number first, so sg2 comes before sg10, which plain name order would
        // reverse.
        std::sort(found.begin(), found.end());
        std::vector<std::string> paths;
        for (auto& [number, path] : found) {
            paths.push_back(std::move(path));
        }
        return paths;
    }

    NodeOwnership Ownership(const std::string& path) override
    {
        NodeOwnership ownership;
        struct stat status {};
        // When stat fails the ownership keeps an empty group, which GroupAdvice treats as nothing
        // to add.
        if (::stat(path.c_str(), &status) != 0) {
            return ownership;
        }
        ownership.group = GroupName(status.st_gid);
        ownership.userInGroup = ProcessHasGroup(status.st_gid);
        ownership.groupMayWrite = (status.st_mode & S_IWGRP) != 0;
        return ownership;
    }

    SystemResult OpenExclusive(const std::string& path, bool readWrite) override
    {
        const int access = readWrite ? O_RDWR : O_RDONLY;
        return Checked(::open(path.c_str(), access | O_EXCL | O_NONBLOCK | O_CLOEXEC));
    }

    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    SystemResult LockExclusive(int fd) override { return Checked(::flock(fd, LOCK_EX | LOCK_NB)); }

    // sysfs links the two: /sys/class/block/sr0/device/scsi_generic/sg1 and
    // /sys/class/scsi_generic/sg1/device/block/sr0.
    std::string TwinNode(const std::string& path) override
    {
        const std::filesystem::path node(path);
        const std::string name = node.filename().string();
        const bool generic = name.starts_with("sg");
        const std::filesystem::path links = generic ? std::filesystem::path("/sys/class/scsi_generic") / name / "device/block"
                                                    : std::filesystem::path("/sys/class/block") / name / "device/scsi_generic";
        std::error_code error;
        // The first entry in the link directory is the twin's name, placed in the directory of the
        // given node: /dev/sr0 gives /dev/sg1. A missing or empty directory gives "".
        const std::filesystem::directory_iterator first(links, error);
        if (error || first == std::filesystem::directory_iterator()) {
            return "";
        }
        return (node.parent_path() / first->path().filename()).string();
    }
};

}  // namespace

SystemCalls& LinuxSystemCalls()
{
    // The local static is built on the first call, once even when threads race, and lives until
    // the program ends.
    static Linux system;
    return system;
}

}  // namespace velomar::drive::transport
