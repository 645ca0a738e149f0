/*
 * Answers the drive code's system calls from a table of fake device nodes. Add keeps each node by
 * path and the order in which paths were added. Open hands out fresh descriptors mapped to paths;
 * exclusive opens and locks are tracked per descriptor and dropped by Close. SgIo records every
 * SCSI command in calls before answering it, from the node's script first and then from its
 * responder. Good, CheckCondition and PlainDrive build the replies a test scripts.
 */
#include "support/FakeKernel.h"

#include <algorithm>
#include <cerrno>

namespace velomar::drive::test {

Reply Good(std::vector<std::uint8_t> data)
{
    Reply reply;
    reply.data = std::move(data);
    return reply;
}

Reply CheckCondition(std::uint8_t key, std::uint8_t code, std::uint8_t qualifier)
{
    Reply reply;
    // CHECK CONDITION with the sg driver's sense flag, and fixed-format sense data whose
    // additional length of 10 makes it 18 bytes: key in byte 2, ASC and ASCQ in bytes 12 and 13.
    reply.status = 0x02;
    reply.driverStatus = 0x08;
    reply.sense.assign(18, 0);
    reply.sense[0] = 0x70;
    reply.sense[2] = key;
    reply.sense[7] = 10;
    reply.sense[12] = code;
    reply.sense[13] = qualifier;
    return reply;
}

namespace {

void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width, const std::string& text)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    }
}

std::vector<std::uint8_t> InquiryData(const DriveIdentity& identity)
{
    // A 36-byte standard INQUIRY reply: device type 5 in byte 0, 31 more bytes after the first
    // five, and vendor, product and revision space-padded at bytes 8, 16 and 32.
    std::vector<std::uint8_t> data(36, 0);
    data[0] = 0x05;
    data[4] = 31;
    PutText(data, 8, 8, identity.vendor);
    PutText(data, 16, 16, identity.product);
    PutText(data, 32, 4, identity.revision);
    return data;
}

std::vector<std::uint8_t> CapabilitiesPage(bool writer)
{
    // An 8-byte MODE SENSE(10) header, whose length field leaves out its own two bytes, then page
    // 0x2A with 28 bytes after its two-byte head; the lowest bit of page byte 3 is set for a
    // writer.
    std::vector<std::uint8_t> data(8 + 30, 0);
    data[1] = static_cast<std::uint8_t>(data.size() - 2);  // mode data length
    data[8] = 0x2A;
    data[9] = 28;
    data[11] = writer ? 0x01 : 0x00;
    return data;
}

}  // namespace

std::function<Reply(const std::vector<std::uint8_t>&)> PlainDrive(DriveIdentity identity)
{
    return [identity](const std::vector<std::uint8_t>& cdb) {
        // INQUIRY (0x12) and MODE SENSE(10) (0x5A) for page 0x2A get data; cdb byte 2 is compared
        // whole, so a request with page-control bits set falls through. Every other command is
        // answered as a success.
        if (cdb[0] == 0x12) {
            return Good(InquiryData(identity));
        }
        if (cdb[0] == 0x5A && cdb[2] == 0x2A) {
            return Good(CapabilitiesPage(identity.writer));
        }
        return Good();
    };
}

FakeNode& FakeKernel::Add(const std::string& path, FakeNode node)
{
    order_.push_back(path);
    // Adding a path again replaces its node but lists it twice in order_, so ListDeviceNodes
    // returns it twice.
    return nodes_[path] = std::move(node);
}

transport::SystemResult FakeKernel::Open(const std::string& path, bool readWrite)
{
    // Every attempt is recorded, refused ones included; read-write needs both mayRead and
    // mayWrite, and a refusal returns the node's own openError.
    opens.emplace_back(path, readWrite);
    const auto found = nodes_.find(path);
    if (found == nodes_.end()) {
        return {-1, ENOENT};
    }
    const bool allowed = readWrite ? found->second.mayWrite && found->second.mayRead : found->second.mayRead;
    if (!allowed) {
        return {-1, found->second.openError};
    }
    // Descriptors only grow, so a closed one is never handed out again.
    const int fd = nextFd_++;
    open_[fd] = path;
    return {fd, 0};
}

void FakeKernel::Close(int fd)
{
    open_.erase(fd);
    exclusive_.erase(fd);
    locked_.erase(fd);
}

transport::SystemResult FakeKernel::OpenExclusive(const std::string& path, bool readWrite)
{
    const auto found = nodes_.find(path);
    const bool ours = std::any_of(exclusive_.begin(), exclusive_.end(),
                                  [&](const auto& entry) { return entry.second == path; });
    // Busy when the node is flagged as held elsewhere or this kernel already holds an exclusive
    // descriptor on it; that refusal is recorded here because Open is not reached. An unknown path
    // falls through to Open and its ENOENT.
    if (found != nodes_.end() && (found->second.openedExclusivelyElsewhere || ours)) {
        opens.emplace_back(path, readWrite);
        return {-1, EBUSY};
    }
    const transport::SystemResult opened = Open(path, readWrite);
    if (opened.Ok()) {
        exclusive_[opened.value] = path;
    }
    return opened;
}

transport::SystemResult FakeKernel::LockExclusive(int fd)
{
    const auto handle = open_.find(fd);
    if (handle == open_.end()) {
        return {-1, EBADF};
    }
    const std::string& path = handle->second;
    // Only another descriptor's lock on the same path conflicts, so locking the same descriptor
    // twice succeeds.
    const bool ours = std::any_of(locked_.begin(), locked_.end(),
                                  [&](const auto& entry) { return entry.first != fd && entry.second == path; });
    if (nodes_.at(path).lockedElsewhere || ours) {
        return {-1, EWOULDBLOCK};
    }
    locked_[fd] = path;
    return {0, 0};
}

std::string FakeKernel::TwinNode(const std::string& path)
{
    const auto found = nodes_.find(path);
    return found == nodes_.end() ? std::string() : found->second.twin;
}

std::vector<std::string> FakeKernel::ExclusiveNodes() const
{
    std::vector<std::string> nodes;
    for (const auto& [fd, path] : exclusive_) {
        nodes.push_back(path);
    }
    return nodes;
}

std::vector<std::string> FakeKernel::LockedNodes() const
{
    std::vector<std::string> nodes;
    for (const auto& [fd, path] : locked_) {
        nodes.push_back(path);
    }
    return nodes;
}

transport::SystemResult FakeKernel::SgIo(int fd, sg_io_hdr& header)
{
    const auto handle = open_.find(fd);
    if (handle == open_.end()) {
        return {-1, EBADF};
    }
    FakeNode& node = nodes_.at(handle->second);
    SgIoCall call;
    call.path = handle->second;
    call.direction = header.dxfer_direction;
    call.length = header.dxfer_len;
    call.cdb.assign(header.cmdp, header.cmdp + header.cmd_len);
    call.timeout = header.timeout;
    call.senseRoom = header.mx_sb_len;
    if (header.dxfer_direction == SG_DXFER_TO_DEV) {
        const auto* out = static_cast<const std::uint8_t*>(header.dxferp);
        call.dataOut.assign(out, out + header.dxfer_len);
    }
    // The call is recorded before the reply is chosen, so it shows in calls even when the ioctl
    // fails.
    calls.push_back(call);

    Reply reply;
    // Scripted replies are used one per call, in order; the responder answers once the script is
    // empty.
    if (!node.script.empty()) {
        reply = node.script.front();
        node.script.pop_front();
    } else {
        reply = node.responder(call.cdb);
    }
    if (reply.ioctlFails) {
        return {-1, EIO};
    }
    header.status = reply.status;
    // As in sg, masked_status is the status shifted right by one: CHECK CONDITION 0x02 gives 0x01.
    header.masked_status = static_cast<unsigned char>(reply.status >> 1);
    header.host_status = reply.hostStatus;
    header.driver_status = reply.driverStatus;
    // Data is copied only into a from-device buffer and cut to its length; the default resid is
    // the shortfall, so 20 bytes into a 36-byte buffer leave resid 16, unless the reply sets its
    // own.
    const std::size_t room = header.dxfer_direction == SG_DXFER_FROM_DEV ? header.dxfer_len : 0;
    const std::size_t given = std::min(room, reply.data.size());
    if (given > 0) {
        std::copy_n(reply.data.begin(), given, static_cast<std::uint8_t*>(header.dxferp));
    }
    const int defaultResid =
        header.dxfer_direction == SG_DXFER_FROM_DEV ? static_cast<int>(header.dxfer_len - given) : 0;
    header.resid = reply.resid.value_or(defaultResid);
    // Sense is cut to the room the caller gave in mx_sb_len.
    const std::size_t senseWritten = std::min<std::size_t>(header.mx_sb_len, reply.sense.size());
    std::copy_n(reply.sense.begin(), senseWritten, header.sbp);
    header.sb_len_wr = static_cast<unsigned char>(senseWritten);
    return {0, 0};
}

const FakeNode* FakeKernel::AddressableNode(int fd, int& error) const
{
    const auto handle = open_.find(fd);
    if (handle == open_.end()) {
        error = EBADF;
        return nullptr;
    }
    const FakeNode& node = nodes_.at(handle->second);
    if (node.addressFails) {
        error = EINVAL;
        return nullptr;
    }
    return &node;
}

transport::SystemResult FakeKernel::GetScsiId(int fd, sg_scsi_id& id)
{
    int error = 0;
    const FakeNode* found = AddressableNode(fd, error);
    if (found == nullptr) {
        return {-1, error};
    }
    const FakeNode& node = *found;
    id.host_no = node.host;
    id.channel = node.channel;
    id.scsi_id = node.target;
    id.lun = node.lun;
    id.scsi_type = node.scsiType;
    return {0, 0};
}

transport::SystemResult FakeKernel::GetIdLun(int fd, transport::ScsiIdLun& idLun)
{
    int error = 0;
    const FakeNode* found = AddressableNode(fd, error);
    if (found == nullptr) {
        return {-1, error};
    }
    const FakeNode& node = *found;
    // Target, lun, channel and host go into bits 0, 8, 16 and 24: host 1, channel 0, target 3 and
    // lun 0 give 0x01000003.
    idLun.fourInOne = node.target | (node.lun << 8) | (node.channel << 16) | (node.host << 24);
    return {0, 0};
}

std::vector<std::string> FakeKernel::ListDeviceNodes(std::string_view prefix)
{
    std::vector<std::string> paths;
    const std::string start = "/dev/" + std::string(prefix);
    for (const auto& path : order_) {
        // Only paths starting with /dev/ and the prefix, in the order they were added.
        if (path.compare(0, start.size(), start) == 0) {
            paths.push_back(path);
        }
    }
    return paths;
}

transport::NodeOwnership FakeKernel::Ownership(const std::string& path)
{
    const auto found = nodes_.find(path);
    return found == nodes_.end() ? transport::NodeOwnership{} : found->second.ownership;
}

std::size_t FakeKernel::CountOf(std::uint8_t opcode) const
{
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [opcode](const SgIoCall& call) { return call.cdb[0] == opcode; }));
}

}  // namespace velomar::drive::test
