/*
 * Any stored value outside Generic through Yamaha is read as Generic.
 */
#include "drive/transport/ScsiTransport.h"

namespace velomar::drive::transport {

ReaderType ReaderTypeFromSetting(int value)
{
    if (value < static_cast<int>(ReaderType::Generic) || value > static_cast<int>(ReaderType::Yamaha)) {
        return ReaderType::Generic;
    }
    return static_cast<ReaderType>(value);
}

}  // namespace velomar::drive::transport
