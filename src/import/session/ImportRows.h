#pragma once
// The rows of the import list, made from the table of contents read with LBA
// addresses: one per track, data tracks included, and the status line's
// selection totals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "drive/mmc/Toc.h"

namespace velomar::import {

// The sectors between the end of an audio session and a data track of the
// next one: lead-out (6750), lead-in (4500) and the data track's pre-gap (150).
inline constexpr std::int32_t kSessionGapSectors = 11400;

struct ImportRow {
    int index = 0;  // position in the table of contents, 0-based
    std::string title;
    std::int32_t startSector = 0;
    // End of what the row plays and extracts: the next table entry, or for an
    // audio track followed by a data track, where the session gap begins.
    std::int32_t endSector = 0;
    bool audio = true;
    bool checked = false;
    bool selected = false;

    std::int32_t Sectors() const { return endSector > startSector ? endSector - startSector : 0; }
    std::string NumberText() const;  // "%02d" with index + 1
    std::string LengthText() const;  // "%02d:%02d"
};

std::vector<ImportRow> RowsOf(const drive::mmc::Toc& lbaToc);

// Message 265 without rows, 246 without a ticked row of some length, else
// 245 with the count of ticked rows and their total length.
std::string SelectionTotals(const std::vector<ImportRow>& rows);

}  // namespace velomar::import
