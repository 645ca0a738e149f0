#pragma once
// The disc identifier a CDDB server files a disc under, and what the query
// sends beside it: every track's start and the disc's length.
#include <cstdint>
#include <optional>
#include <vector>

#include "drive/mmc/Toc.h"

namespace velomar::import::cddb {

struct CddbDiscId {
    std::uint32_t id = 0;
    int trackCount = 0;
    std::vector<std::int32_t> frameOffsets;  // each track's start in frames, lead-in included
    int totalSeconds = 0;                    // where the lead-out starts, in whole seconds
};

// Works from the table of contents in either address form (the addresses are
// taken as LBA + 150 frames). Empty for a table without tracks or with a
// track that starts after the lead-out, or of more than 99 tracks.
std::optional<CddbDiscId> ComputeCddbDiscId(const drive::mmc::Toc& toc);

}  // namespace velomar::import::cddb
