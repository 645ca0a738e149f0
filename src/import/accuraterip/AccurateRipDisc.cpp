/*
 * Derives the AccurateRip identity of a disc from its LBA table of contents and turns it into the
 * database's file path and the log's text. IdentOf takes the table's last entry as the lead-out
 * and every earlier audio entry as a track. DatabaseFile builds its name from IdentText, so the
 * path and the log name a disc the same way.
 */
#include "import/accuraterip/AccurateRipDisc.h"

#include <cstdio>

namespace velomar::import::accuraterip {

std::optional<DiscIdent> IdentOf(const drive::mmc::Toc& lbaToc, std::uint32_t cddbId)
{
    if (lbaToc.entries.size() < 2) {
        return std::nullopt;
    }
    DiscIdent ident;
    ident.cddbId = cddbId;
    // The loop stops before the lead-out and skips data tracks, numbering audio tracks by
    // trackCount as it meets them. Example: audio at 0 and 15000, lead-out at 30000 gives added
    // 45000 and multiplied 1*1 + 15000*2 + 30000*3 = 120001.
    for (std::size_t index = 0; index + 1 < lbaToc.entries.size(); ++index) {
        const drive::mmc::TocEntry& entry = lbaToc.entries[index];
        if (!lbaToc.IsAudio(entry)) {
            continue;
        }
        ++ident.trackCount;
        const auto start = static_cast<std::uint32_t>(entry.lba);
        ident.offsetsAdded += start;
        // Both sums are unsigned 32-bit, so they wrap modulo 2^32 on large discs.
        ident.offsetsMultiplied += (start == 0 ? 1u : start) * static_cast<std::uint32_t>(ident.trackCount);
    }
    if (ident.trackCount == 0) {
        return std::nullopt;
    }
    // This is the table's own last entry, even when data tracks lie before it.
    const auto end = static_cast<std::uint32_t>(lbaToc.entries.back().lba);
    ident.offsetsAdded += end;
    ident.offsetsMultiplied += end * static_cast<std::uint32_t>(ident.trackCount + 1);
    return ident;
}

std::string DatabaseFile(const DiscIdent& ident)
{
    char text[96];
    // Example: offsetsAdded 0x1234 gives the folders "4/3/2".
    std::snprintf(text, sizeof text, "%x/%x/%x/dBAR-%s.bin", ident.offsetsAdded & 0xFu,
                  (ident.offsetsAdded >> 4) & 0xFu, (ident.offsetsAdded >> 8) & 0xFu, IdentText(ident).c_str());
    return text;
}

std::string IdentText(const DiscIdent& ident)
{
    char text[40];
    std::snprintf(text, sizeof text, "%03d-%08x-%08x-%08x", ident.trackCount, ident.offsetsAdded,
                  ident.offsetsMultiplied, ident.cddbId);
    return text;
}

}  // namespace velomar::import::accuraterip
