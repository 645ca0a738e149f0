#pragma once
// A track of an audio CD in a reader, played by reading its sectors while it
// plays: the drive's own audio output is seldom wired to anything nowadays.
#include <cstdint>
#include <memory>
#include <string>

#include "drive/transport/ScsiTransport.h"

namespace velomar::player {

struct CdTrack {
    // Shared with the import dialog, so that a play still reading when the
    // dialog goes never reads through a transport that has gone.
    std::shared_ptr<drive::transport::ScsiTransport> reader;
    std::int32_t startSector = 0;
    std::int32_t endSector = 0;  // where the next track begins
    std::string artist;
    std::string title;

    std::int32_t Sectors() const { return endSector > startSector ? endSector - startSector : 0; }
};

}  // namespace velomar::player
