#pragma once
// What rip.log says of the program, the drive and the disc before its
// tracks: the table of contents and the disc's ids (CDDB, MusicBrainz,
// AccurateRip).
#include <cstdint>
#include <optional>
#include <string>

#include "drive/mmc/Toc.h"
#include "drive/transport/ScsiTransport.h"
#include "import/accuraterip/AccurateRipDisc.h"

namespace velomar::import {

// The MusicBrainz disc id: the SHA-1 of the first and last audio track
// numbers and the 100 start addresses (the lead-out first, LBA + 150) in
// upper-case hexadecimal, in base64 with '.', '_' and '-' for '+', '/' and
// '='. Empty without an audio track.
std::string MusicBrainzDiscId(const drive::mmc::Toc& lbaToc);

struct DiscDescription {
    std::string program;  // "Velomar 1.2.3"
    drive::transport::DeviceRecord drive;
    drive::mmc::Toc lbaToc;
    std::uint32_t cddbId = 0;
    std::optional<accuraterip::DiscIdent> ident;
};

std::string RipLogHead(const DiscDescription& description);

}  // namespace velomar::import
