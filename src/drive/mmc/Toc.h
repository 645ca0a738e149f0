#pragma once
// The table of contents as READ TOC format 0 returns it: a 4-byte header
// (data length, first and last track) and 8-byte descriptors, the lead-out
// last as track AAh.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disc/Msf.h"

namespace velomar::drive::mmc {

struct TocEntry {
    std::uint8_t adrControl = 0;
    std::uint8_t track = 0;
    std::int32_t lba = 0;  // from the MSF address when the reply was in MSF form
    disc::Msf msf;               // only for a reply in MSF form
};

struct Toc {
    std::uint8_t firstTrack = 0;
    std::uint8_t lastTrack = 0;
    std::vector<TocEntry> entries;  // the tracks, then the lead-out

    bool IsAudio(const TocEntry& entry) const { return (entry.adrControl & 0x04) == 0; }
};

// Refuses a reply whose length field claims more than arrived or is not a
// whole number of descriptors, whose track numbers are out of order or out of
// range, or that does not end in the lead-out.
std::optional<Toc> ParseToc(std::span<const std::uint8_t> reply, bool msf);

}  // namespace velomar::drive::mmc
