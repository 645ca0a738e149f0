#pragma once
// A kernel behind the SystemCalls seam: device nodes with their permissions
// and SCSI identity, a record of every SG_IO header sent, and scripted
// answers (status, host and driver status, sense, data, residue).
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drive/transport/SystemCalls.h"

namespace velomar::drive::test {

struct SgIoCall {
    std::string path;
    int direction = 0;
    unsigned length = 0;
    std::vector<std::uint8_t> cdb;
    unsigned timeout = 0;
    unsigned senseRoom = 0;
    std::vector<std::uint8_t> dataOut;
};

struct Reply {
    std::uint8_t status = 0;
    std::uint16_t hostStatus = 0;
    std::uint16_t driverStatus = 0;
    std::vector<std::uint8_t> sense;
    std::vector<std::uint8_t> data;
    std::optional<int> resid;  // default: the length asked for minus the data given
    bool ioctlFails = false;
};

Reply Good(std::vector<std::uint8_t> data = {});
Reply CheckCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier);

// What a plain drive answers: INQUIRY with its identity, MODE SENSE page 2Ah
// with the CD-R write bit as `writer` says, good status for the rest.
struct DriveIdentity {
    std::string vendor = "VENDOR";
    std::string product = "CD-RW DRIVE";
    std::string revision = "1.00";
    bool writer = true;
};
std::function<Reply(const std::vector<std::uint8_t>&)> PlainDrive(DriveIdentity identity);

struct FakeNode {
    bool mayRead = true;
    bool mayWrite = true;
    int openError = 13;  // EACCES
    transport::NodeOwnership ownership{"cdrom", false, true};
    int scsiType = 5;
    int host = 0, channel = 0, target = 0, lun = 0;
    bool addressFails = false;
    // Scripted replies are used first, one per command; then the responder.
    std::deque<Reply> script;
    std::function<Reply(const std::vector<std::uint8_t>&)> responder = PlainDrive({});
    // The generic node of a block node and the reverse; empty for none.
    std::string twin;
    // Another program holds the node: with O_EXCL (a block node), or with
    // flock.
    bool openedExclusivelyElsewhere = false;
    bool lockedElsewhere = false;
};

class FakeKernel final : public transport::SystemCalls {
public:
    FakeNode& Add(const std::string& path, FakeNode node = {});
    FakeNode& Node(const std::string& path) { return nodes_.at(path); }

    transport::SystemResult Open(const std::string& path, bool readWrite) override;
    void Close(int fd) override;
    transport::SystemResult SgIo(int fd, sg_io_hdr& header) override;
    transport::SystemResult GetScsiId(int fd, sg_scsi_id& id) override;
    transport::SystemResult GetIdLun(int fd, transport::ScsiIdLun& idLun) override;
    std::vector<std::string> ListDeviceNodes(std::string_view prefix) override;
    transport::NodeOwnership Ownership(const std::string& path) override;
    transport::SystemResult OpenExclusive(const std::string& path, bool readWrite) override;
    transport::SystemResult LockExclusive(int fd) override;
    std::string TwinNode(const std::string& path) override;

    // The nodes this program holds now with O_EXCL, and with flock.
    std::vector<std::string> ExclusiveNodes() const;
    std::vector<std::string> LockedNodes() const;

    std::vector<SgIoCall> calls;
    std::vector<std::pair<std::string, bool>> opens;  // path, read-write
    int OpenHandles() const { return static_cast<int>(open_.size()); }
    // Calls to `path` whose CDB starts with `opcode`.
    std::size_t CountOf(std::uint8_t opcode) const;
    void ForgetCalls() { calls.clear(); }

private:
    // The node behind an open descriptor that answers address queries; else
    // null, with the error the kernel would give.
    const FakeNode* AddressableNode(int fd, int& error) const;

    std::map<std::string, FakeNode> nodes_;
    std::vector<std::string> order_;
    std::map<int, std::string> open_;
    std::map<int, std::string> exclusive_;  // descriptors opened with O_EXCL
    std::map<int, std::string> locked_;     // descriptors holding flock
    int nextFd_ = 3;
};

}  // namespace velomar::drive::test
