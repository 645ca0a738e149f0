#pragma once
// READ BUFFER CAPACITY (5Ch): how much of the recorder's write buffer holds
// data not yet burnt, as burners on Linux show it beside the progress.
#include <optional>

#include "drive/MmcCdb.h"
#include "drive/ScsiDevice.h"
#include "drive/recorder/BaseDriver.h"

namespace velomar::drive {

inline constexpr std::uint16_t kBufferCapacityLength = 12;

struct BufferCapacityReply {
    std::optional<BufferFill> fill;
    // The recorder does not know the command (ILLEGAL REQUEST).
    bool refused = false;
};
BufferCapacityReply ReadBufferCapacity(CommandChannel& channel);

}  // namespace velomar::drive
