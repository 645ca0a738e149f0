#pragma once
// Why drives could not be used, in the user's terms: the reason each device
// gave when it could not be opened (for writing), and the transport's last
// word on a failed selection. Said when no drive is found, so that the user
// learns more than that (for example the group that owns the device).
#include <string>

#include "drive/transport/ScsiTransport.h"

namespace velomar::drive::discovery {

// One line per distinct reason; empty when nobody gave one.
std::string DeviceProblems(const transport::ScsiTransport& transport);

}  // namespace velomar::drive::discovery
