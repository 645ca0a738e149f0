#pragma once
// TEST UNIT READY as a recorder waiting for an operation to end answers it:
// ready (a pending UNIT ATTENTION counts as ready, as does any answer other
// than NOT READY), still busy, or without a medium, which no wait mends.
#include "drive/transport/ScsiDevice.h"

namespace velomar::drive {

enum class Readiness { Ready, Busy, NoMedium };

Readiness UnitReadiness(transport::CommandChannel& channel);

}  // namespace velomar::drive
