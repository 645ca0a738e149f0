/*
 * Holds a kernel drive for one program. The block node is opened with O_EXCL and the generic twin
 * without it. Each node that opens takes a non-blocking flock, and its handle stays in the
 * DriveHold, so the locks last until the hold is destroyed. A busy error from open or flock
 * refuses the drive at once. Other errors skip that node, unless it is the node the program talks
 * to.
 */
#include "drive/transport/DriveHold.h"

#include <cerrno>
#include <memory>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "drive/transport/DeviceAccess.h"

namespace velomar::drive::transport {

namespace {

// The file name after the last slash decides: "/dev/sg1" is generic and "/dev/sr0" is not. With no
// slash, the whole string is the name.
bool IsGenericNode(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 2, "sg") == 0;
}

bool HeldElsewhere(int error)
{
    return error == EBUSY || error == EWOULDBLOCK || error == EAGAIN;
}

// Opens `path`, exclusively when asked, read and write when allowed.
SystemResult OpenNode(SystemCalls& system, const std::string& path, bool exclusive)
{
    const auto openNode = [&](bool readWrite) {
        return exclusive ? system.OpenExclusive(path, readWrite) : system.Open(path, readWrite);
    };
    // A busy error is returned as it is, without the read-only retry, so Take can still tell that
    // the drive is held elsewhere.
    SystemResult opened = openNode(true);
    if (!opened.Ok() && !HeldElsewhere(opened.error)) {
        opened = openNode(false);
    }
    return opened;
}

}  // namespace

HoldOutcome DriveHold::Take(SystemCalls& system, const std::string& path)
{
    const std::string twin = system.TwinNode(path);
    const std::string block = IsGenericNode(path) ? twin : path;
    const std::string generic = IsGenericNode(path) ? path : twin;
    // The drive's name in the refusal text: "/dev/sr0 (/dev/sg1)" when both nodes are known, else
    // whichever one is.
    const std::string name = block.empty() ? generic : generic.empty() ? block : block + " (" + generic + ")";
    const auto refuse = [&](std::string text) {
        HoldOutcome outcome;
        outcome.refusal = std::move(text);
        return outcome;
    };
    auto hold = std::make_unique<DriveHold>();
    // The block node comes first and exclusively, then the generic one. A node whose twin was not
    // found comes out empty and is skipped.
    for (const auto& [node, exclusive] : {std::pair{block, true}, std::pair{generic, false}}) {
        if (node.empty()) {
            continue;
        }
        const SystemResult opened = OpenNode(system, node, exclusive);
        if (!opened.Ok()) {
            if (HeldElsewhere(opened.error)) {
                return refuse(app::LangFormat(app::kTextDriveInUse, {name}));
            }
            // A node this user may not open, no other user's program holds
            // through it either; the node the program talks to must open.
            if (node == path) {
                return refuse(AccessProblemText(system, node, opened.error, false));
            }
            continue;
        }
        DeviceHandle handle(system, opened.value);
        const SystemResult locked = system.LockExclusive(handle.Fd());
        // A lock that fails for any reason other than being held elsewhere does not refuse the
        // drive; the handle is kept.
        if (!locked.Ok() && HeldElsewhere(locked.error)) {
            return refuse(app::LangFormat(app::kTextDriveInUse, {name}));
        }
        hold->handles_.push_back(std::move(handle));
    }
    HoldOutcome outcome;
    outcome.hold = std::move(hold);
    return outcome;
}

}  // namespace velomar::drive::transport
