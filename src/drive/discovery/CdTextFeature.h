#pragma once
// Whether a recorder says in its own feature list that it writes CD-Text:
// GET CONFIGURATION, feature 002Eh (CD Mastering) with the bit for recording
// R-W subchannels set. Today's recorders are on no model list, so this is
// how they earn the CD-Text flag.
#include <cstdint>

#include "drive/mmc/MmcCdb.h"
#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::discovery {

inline constexpr std::uint16_t kCdMasteringFeature = 0x002E;
inline constexpr std::uint16_t kFeatureReplyLength = 16;

// GET CONFIGURATION for the one feature `feature`.
mmc::Cdb GetConfigurationCdb(std::uint16_t feature, std::uint16_t allocationLength);

// False when the command is refused, the reply is short or names another
// feature, or the R-W bit is clear.
bool ReportsCdTextWriting(transport::CommandChannel& channel);

}  // namespace velomar::drive::discovery
