#pragma once
// The burn's producer: decodes the tracks one after another into one-second
// blocks of CD audio for the writer. Every track ends with exactly one block
// of type LastOfTrack; after the last track one EndOfJob block follows.
//
// Messages: a failure's text goes to the burn dialog as WM_PRODUCER_ERROR
// (1227, lParam 0); a file that cannot be opened or whose header is
// unreadable or unsupported goes to the log window as well, as WM_LOG_TEXT
// (1629, lParam 1). After a failure the producer sets the job's stop event,
// so the writer stops too, and delivers nothing more.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "audio/mpeg/MpegStreamWalk.h"
#include "audio/pcm/PcmQueue.h"
#include "audio/normalize/Normalization.h"
#include "audio/SourceInfo.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::audio {

struct ProducerTrack {
    std::filesystem::path path;
    // What every sample is multiplied by; none leaves the track as it is.
    std::optional<double> gain;
    // The measured length in CD bytes, as the layout keeps it (rounded up,
    // at most a second above the audio); 0 when only estimated. A file that
    // delivers less has changed since it was measured, and the burn fails.
    std::int64_t measuredCdBytes = 0;
    // The stretch of the file that is the track: a track of a CUE sheet.
    std::optional<SourceRange> range{};
};

// The producer's tracks for a burn of `tracks`, each with the scaling the
// current normalization settings give it (TrackScale).
std::vector<ProducerTrack> ProducerTracksFor(std::span<const SourceInfo> tracks,
                                             const NormalizeSettings& settings);

struct ProducerJob {
    std::vector<ProducerTrack> tracks;
    // The queue to the writer; built on `stop`, which it wakes.
    pcm::PcmQueue& queue;
    // The job's stop event: set by a cancel, by the writer's failure, or by
    // the producer's own.
    platform::Event& stop;
    // The burn dialog; and the log window, which may be absent.
    platform::MessageTarget& dialog;
    platform::MessageTarget* log = nullptr;
    // "MP3DecoderWatchDog": the most bytes passed over in a row without a frame.
    std::uint32_t watchDog = mpeg::kDefaultWatchDog;
};

enum class ProducerResult {
    Finished,  // every track and the EndOfJob block are in the queue
    Failed,    // a track failed: its text went out, the stop event is set
    Stopped,   // the stop event ended the work; nothing was said
};

// The thread procedure: run it on the job's producer thread. Tracks of no
// kind in SourceExtensions (by the name's ending, any case) produce nothing.
// The job must outlive the call.
ProducerResult RunProducer(const ProducerJob& job);

}  // namespace velomar::audio
