/*
 * A ScsiTransport whose drives come from a CdBlockDrives made over the given system calls.
 */
#include "drive/PassThroughTransport.h"

#include "drive/KernelDrives.h"

namespace velomar::drive {

PassThroughTransport::PassThroughTransport(TransportOptions options, SystemCalls& system)
    : ScsiTransport(options, std::make_shared<CdBlockDrives>(system))
{
}

}  // namespace velomar::drive
