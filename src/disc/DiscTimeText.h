#pragma once
// A sector's disc time as people read it: "MM:SS:FF".
#include <cstdint>
#include <string>

namespace velomar::disc {

std::string DiscTimeText(std::int32_t lba);

}  // namespace velomar::disc
