#pragma once
// The player's producer for a track of an audio CD: reads the track's
// sectors from a start offset into the player's block list, one second of
// audio (75 sectors) to a block, the last of type LastOfTrack. It ends as the
// file producer does: after the last block, on the stop event, or on a read
// that fails, whose text goes to the player window as WM_PRODUCER_ERROR
// (1227) before the stop event is set; in every case it sets the finished
// event last.
#include <cstdint>

#include "platform/Event.h"
#include "platform/Messages.h"
#include "player/CdTrack.h"
#include "player/PlayerBlockList.h"
#include "player/PlayerProducer.h"

namespace velomar::player {

struct CdTrackProducerJob {
    const CdTrack& track;
    // Where playing starts, in CD bytes from the track's start; rounded down
    // to a whole sector.
    std::int64_t startOffset = 0;
    PlayerBlockList& blocks;
    platform::Event& stop;
    platform::Event& finished;
    platform::MessageTarget& window;
};

// The thread procedure; the job must outlive the call.
PlayerProducerResult RunCdTrackProducer(const CdTrackProducerJob& job);

}  // namespace velomar::player
