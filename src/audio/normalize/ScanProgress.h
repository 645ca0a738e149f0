#pragma once
// The pre-scan's progress messages: the CD bytes scanned so far in the job,
// posted every five seconds of a track's audio and at the end of each track.
#include <cstdint>

#include "platform/Messages.h"

namespace velomar::audio {

class ScanProgress {
public:
    ScanProgress(platform::MessageTarget& dialog, std::int64_t totalBytes);

    void StartTrack(std::uint32_t sampleRate);
    // Counts source frames of the current track.
    void Add(std::uint64_t frames);
    void EndTrack();

    std::int64_t Scanned() const;

private:
    void Post();

    platform::MessageTarget& dialog_;
    std::int64_t totalBytes_;
    std::int64_t earlierTracks_ = 0;  // CD bytes of the tracks done
    std::uint32_t sampleRate_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t framesPosted_ = 0;
};

}  // namespace velomar::audio
