/*
 * Opens a device node for SCSI commands and turns a failed open into a sentence the user can act
 * on. OpenDeviceNode tries read and write first, then read only. A read-only success still carries
 * the write error as its problem text. AccessProblemText adds group advice only for EACCES or
 * EPERM, asking SystemCalls::Ownership about the node.
 */
#include "drive/transport/DeviceAccess.h"

#include <cerrno>
#include <system_error>

namespace velomar::drive::transport {

namespace {

bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

// Gives nothing when the node's group is unknown or when the user is in a group that may write, so
// the advice appears only when it names something the user can change.
std::string GroupAdvice(const NodeOwnership& ownership)
{
    if (ownership.group.empty()) {
        return "";
    }
    if (!ownership.userInGroup) {
        return " The device belongs to the group \"" + ownership.group +
               "\", and this user is not a member of it.";
    }
    if (!ownership.groupMayWrite) {
        return " The group \"" + ownership.group + "\" may not write to the device.";
    }
    return "";
}

}  // namespace

std::string AccessProblemText(SystemCalls& system, const std::string& path, int error, bool forWriting)
{
    std::string text = "Cannot open " + path + (forWriting ? " for writing: " : ": ") +
                       std::generic_category().message(error) + ".";
    if (IsPermissionError(error)) {
        text += GroupAdvice(system.Ownership(path));
    }
    return text;
}

OpenedNode OpenDeviceNode(SystemCalls& system, const std::string& path)
{
    OpenedNode opened;
    const SystemResult readWrite = system.Open(path, true);
    if (readWrite.Ok()) {
        opened.handle = DeviceHandle(system, readWrite.value);
        opened.outcome.opened = true;
        return opened;
    }
    const SystemResult readOnly = system.Open(path, false);
    if (readOnly.Ok()) {
        opened.handle = DeviceHandle(system, readOnly.value);
        opened.outcome.opened = true;
        opened.outcome.readOnly = true;
        // Reading worked, so the text reports the error from the read-write attempt, worded as a
        // failure to open for writing.
        opened.outcome.problem = AccessProblemText(system, path, readWrite.error, true);
        return opened;
    }
    opened.outcome.problem = AccessProblemText(system, path, readOnly.error, false);
    return opened;
}

}  // namespace velomar::drive::transport
