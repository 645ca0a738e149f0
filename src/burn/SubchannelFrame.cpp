/*
 * Gives a subchannel frame's Q check value, the CCITT CRC-16 of its q bytes.
 */
#include "burn/SubchannelFrame.h"

#include "drive/SubchannelCrc.h"

namespace velomar::burn {

std::uint16_t QCrc(const SubchannelFrame& frame)
{
    return drive::Crc16Ccitt(frame.q);
}

}  // namespace velomar::burn
