/*
 * The Q CRC covers the ten Q data bytes only, and is left uninverted.
 */
#include "disc/SubchannelFrame.h"

#include "disc/SubchannelCrc.h"

namespace velomar::disc {

std::uint16_t QCrc(const SubchannelFrame& frame)
{
    return Crc16Ccitt(frame.q);
}

}  // namespace velomar::disc
