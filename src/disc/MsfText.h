#pragma once
// A disc time as people read it: "79:40:00".
#include <string>

#include "disc/Msf.h"

namespace velomar::disc {

std::string MsfText(const Msf& time);

}  // namespace velomar::disc
