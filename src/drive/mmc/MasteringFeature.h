#pragma once
// What a recorder says of its disc-at-once writing in its own feature list:
// GET CONFIGURATION, feature 002Eh (CD Mastering). Byte 4 of the descriptor
// carries BUF (bit 6, buffer underrun free recording), SAO (bit 5), raw
// (bit 3), TestWrite (bit 2, it simulates a burn) and R-W (bit 0, recording
// R-W subchannels, which CD-Text needs).
#include <cstdint>
#include <optional>

#include "drive/transport/ScsiDevice.h"

namespace velomar::drive::mmc {

inline constexpr std::uint16_t kCdMasteringFeature = 0x002E;
inline constexpr std::uint16_t kFeatureReplyLength = 16;

struct MasteringFeature {
    bool underrunFree = false;
    bool sessionAtOnce = false;
    bool raw = false;
    bool rwSubchannels = false;
    bool testWrite = false;

    bool operator==(const MasteringFeature&) const = default;
};

// Nullopt when the recorder does not report the feature: the command is
// refused, the reply is short or names another feature. Recorders older than
// the feature list say nothing here, which is no refusal of anything.
std::optional<MasteringFeature> ReadMasteringFeature(transport::CommandChannel& channel);

}  // namespace velomar::drive::mmc
