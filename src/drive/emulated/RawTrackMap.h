#pragma once
// Finds the tracks of a raw burn from the Q subchannel that comes with each
// sector: where a track or index begins and where the lead-out starts, the
// catalog number and each track's ISRC.
#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <span>
#include <vector>

#include "drive/emulated/CueWriter.h"

namespace velomar::drive::emulated {

struct QPosition {
    std::uint8_t control = 0;
    std::uint8_t track = 0;  // binary; 0xAA for the lead-out
    std::uint8_t index = 0;
};

// The mode-1 position of a 16-byte (P-Q) or 96-byte (P-W) subchannel block;
// nullopt for another mode or a bad CRC.
std::optional<QPosition> QPositionOf(std::span<const std::uint8_t> subchannel);

class RawTrackMap {
public:
    void AddSector(std::int32_t lba, std::span<const std::uint8_t> subchannel);

    bool InLeadOut() const { return leadOut_.has_value(); }
    std::optional<std::int32_t> LeadOut() const { return leadOut_; }
    const std::vector<ImageTrack>& Tracks() const { return tracks_; }
    // The catalog number that mode-2 frames carry; empty without.
    const std::string& Catalog() const { return catalog_; }

private:
    // A mode-2 or mode-3 frame: the catalog number, or the ISRC of the
    // track its sector lies in.
    void TakeCode(const std::array<std::uint8_t, 12>& q);

    std::vector<ImageTrack> tracks_;
    std::optional<std::int32_t> leadOut_;
    std::optional<std::int32_t> firstLba_;
    std::string catalog_;
};

}  // namespace velomar::drive::emulated
