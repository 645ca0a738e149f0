#pragma once
// The key a disc is known by in Cdplayer.ini and in the name of the folder its
// tracks are extracted to.
#include <cstdint>
#include <string>

#include "drive/mmc/Toc.h"

namespace velomar::import::localdb {

using LocalDiscKey = std::uint32_t;

// The sum, wrapping at 32 bits, of the MSF start (minute << 16 | second << 8
// | frame) of every audio track; data tracks and the lead-out add nothing.
// Works from the table of contents in either address form.
LocalDiscKey ComputeLocalDiscKey(const drive::mmc::Toc& toc);

// The disc's section in Cdplayer.ini: the key in lower-case hexadecimal.
std::string LocalDiscSection(LocalDiscKey key);

}  // namespace velomar::import::localdb
