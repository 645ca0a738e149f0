#pragma once
// The seam between the kernel transports and the system: every call they
// make goes through this interface, so tests put a fake kernel behind it.
#include <scsi/sg.h>

#include <string>
#include <string_view>
#include <vector>

namespace velomar::drive::transport {

// A system call's return value, and the errno it left when it failed.
struct SystemResult {
    int value = -1;
    int error = 0;

    bool Ok() const { return value >= 0; }
};

// SCSI_IOCTL_GET_IDLUN's answer: target, LUN, channel and host in one word.
struct ScsiIdLun {
    int fourInOne = 0;
    int hostUniqueId = 0;
};

// Who owns a device node, for the message that explains a refused open.
struct NodeOwnership {
    std::string group;         // name of the owning group, or its number
    bool userInGroup = false;  // the process has that group
    bool groupMayWrite = false;
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // open(2) with O_NONBLOCK and O_CLOEXEC added: an empty tray must not stall.
    virtual SystemResult Open(const std::string& path, bool readWrite) = 0;
    virtual void Close(int fd) = 0;
    virtual SystemResult SgIo(int fd, sg_io_hdr& header) = 0;
    virtual SystemResult GetScsiId(int fd, sg_scsi_id& id) = 0;
    virtual SystemResult GetIdLun(int fd, ScsiIdLun& idLun) = 0;
    // Entries of /dev named `prefix` followed by digits, in the kernel's
    // numeric order ("sr0", "sr1", ..., "sr10"), as full paths.
    virtual std::vector<std::string> ListDeviceNodes(std::string_view prefix) = 0;
    virtual NodeOwnership Ownership(const std::string& path) = 0;

    // Holding a drive for one burn, erase or rip.
    // open(2) as Open does, with O_EXCL: a block device is then refused with
    // EBUSY while it is mounted or another program holds it so.
    virtual SystemResult OpenExclusive(const std::string& path, bool readWrite) = 0;
    // flock(2) LOCK_EX | LOCK_NB: refused with EWOULDBLOCK while another
    // open file holds the lock.
    virtual SystemResult LockExclusive(int fd) = 0;
    // The other node of the same SCSI device: the generic node (/dev/sg1)
    // of a CD block device (/dev/sr0) and the reverse; empty when it has none.
    virtual std::string TwinNode(const std::string& path) = 0;
};

// The real system.
SystemCalls& LinuxSystemCalls();

}  // namespace velomar::drive::transport
