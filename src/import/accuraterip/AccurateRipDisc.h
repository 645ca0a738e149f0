#pragma once
// Which disc the AccurateRip database files an entry under: the count of
// audio tracks, two sums over their start sectors and the CDDB disc id, and
// the file of the database that holds the disc's entries.
#include <cstdint>
#include <optional>
#include <string>

#include "drive/mmc/Toc.h"

namespace velomar::import::accuraterip {

struct DiscIdent {
    int trackCount = 0;                   // of audio tracks
    std::uint32_t offsetsAdded = 0;       // every audio track's start (LBA), and the lead-out
    std::uint32_t offsetsMultiplied = 0;  // each start (1 for 0) times its track number, and the lead-out times count + 1
    std::uint32_t cddbId = 0;

    bool operator==(const DiscIdent&) const = default;
};

// From the table of contents read with LBA addresses, and the disc's CDDB
// id. Only audio tracks count, numbered among themselves, but the lead-out
// is the disc's own even when a data track follows the audio (a CD Extra),
// as the database files such discs. Nullopt without an audio track.
std::optional<DiscIdent> IdentOf(const drive::mmc::Toc& lbaToc, std::uint32_t cddbId);

// "a/b/c/dBAR-ttt-aaaaaaaa-bbbbbbbb-cccccccc.bin": the folders are the last
// three hexadecimal digits of the first sum, last first.
std::string DatabaseFile(const DiscIdent& ident);

// "ttt-aaaaaaaa-bbbbbbbb-cccccccc", as the log names the disc.
std::string IdentText(const DiscIdent& ident);

}  // namespace velomar::import::accuraterip
