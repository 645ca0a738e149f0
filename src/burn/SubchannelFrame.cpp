#include "burn/SubchannelFrame.h"

#include "burn/SubchannelCrc.h"

namespace velomar::burn {

std::uint16_t QCrc(const SubchannelFrame& frame)
{
    return Crc16Ccitt(frame.q);
}

}  // namespace velomar::burn
