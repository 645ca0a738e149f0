#pragma once
// The player's producer: decodes the played track from a start offset into
// the player's block list, as the burn producer does but never scaled. It
// ends after the track's last block (type LastOfTrack), on the stop event, or
// on a failure, whose text goes to the player window as WM_PRODUCER_ERROR
// (1227) before the stop event is set; in every case it sets the finished
// event last.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "audio/SourceInfo.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "platform/Event.h"
#include "platform/Messages.h"
#include "player/PlayerBlockList.h"

namespace velomar::player {

struct PlayerProducerJob {
    std::filesystem::path path;
    // Where playing starts, in CD bytes from the track's start.
    std::int64_t startOffset = 0;
    PlayerBlockList& blocks;
    platform::Event& stop;
    platform::Event& finished;
    platform::MessageTarget& window;
    std::uint32_t watchDog = audio::mpeg::kDefaultWatchDog;
    // The stretch of the file that is the track: a track of a CUE sheet.
    std::optional<audio::SourceRange> range{};
};

enum class PlayerProducerResult {
    Finished,  // the whole track is in the block list (or it is no MP3 or WAV file)
    Failed,
    Stopped,
};

// The thread procedure; the job must outlive the call.
PlayerProducerResult RunPlayerProducer(const PlayerProducerJob& job);

}  // namespace velomar::player
