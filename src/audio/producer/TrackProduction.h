#pragma once
// Producing one track: its file decoded or read, widened to stereo,
// converted to 44 100 Hz and scaled, into one-second blocks, the last of type
// LastOfTrack. The burn producer, the player and the convert command share
// these; each says itself where the blocks go and what a failure does.
#include <cstdint>
#include <optional>
#include <string>

#include "audio/producer/BlockSink.h"
#include "audio/producer/ProducerThread.h"
#include "platform/Event.h"

namespace velomar::audio {

struct TrackWork {
    const platform::Event& stop;
    BlockSink& sink;
    std::uint32_t watchDog = mpeg::kDefaultWatchDog;
    // Where to start, in CD bytes from the track's start: the player's seek.
    std::int64_t startOffset = 0;
    // Compare a FLAC stream's MD5 signature once read to its end (`convert`).
    bool checkSignature = false;
};

// The source frames before `startOffset` CD bytes of a track at `sourceRate`
// Hz. Counted in whole frames, so that a start never falls between the
// channels of a frame.
std::uint64_t SourceFramesBefore(std::int64_t startOffset, std::uint32_t sourceRate);

// Where a track's samples lie in its file at `sourceRate` Hz: the frames
// before its first (its range's start and the player's start offset), and
// how many follow up to its end (none: the file's end).
struct TrackFrames {
    std::uint64_t before = 0;
    std::optional<std::uint64_t> count;
};
TrackFrames FramesOfTrack(const ProducerTrack& track, std::int64_t startOffset, std::uint32_t sourceRate);

enum class TrackOutcome {
    Done,     // every block of the track was delivered
    Stopped,  // the stop event, or the sink, ended the track
    Failed,
};

struct TrackResult {
    TrackOutcome outcome = TrackOutcome::Done;
    // The localized text of a failure, naming the file.
    std::string error;
    // A file that could not be opened or whose header is unreadable or
    // unsupported: the log window hears of it too.
    bool headerError = false;
};

TrackResult ProduceMpegTrack(const ProducerTrack& track, const TrackWork& work);
// A WAV, FLAC, Ogg Vorbis or Opus file.
TrackResult ProduceSampleTrack(const ProducerTrack& track, const TrackWork& work);
// The producing of the file's kind, by its name; a file of no kind Velomar
// takes produces nothing.
TrackResult ProduceSourceTrack(const ProducerTrack& track, const TrackWork& work);

}  // namespace velomar::audio
