/*
 * Builds the transport over the CD block drives listed through the given SystemCalls; everything
 * else comes from ScsiTransport.
 */
#include "drive/transport/PassThroughTransport.h"

#include "drive/transport/KernelDrives.h"

namespace velomar::drive::transport {

PassThroughTransport::PassThroughTransport(TransportOptions options, SystemCalls& system)
    : ScsiTransport(options, std::make_shared<CdBlockDrives>(system))
{
}

}  // namespace velomar::drive::transport
