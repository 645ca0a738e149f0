#pragma once
// Finding the loudest sample of a track for the pre-scan: the whole file
// decoded or read, at its own rate and channels.
#include <cstdint>
#include <filesystem>
#include <string>

#include "audio/SourceInfo.h"

#include "audio/normalize/ScanProgress.h"
#include "platform/Event.h"

namespace velomar::audio {

struct ScanWork {
    const platform::Event& stop;
    std::uint32_t watchDog;
    ScanProgress& progress;
};

enum class ScanOutcome { Done, Stopped, Failed };

struct PeakResult {
    ScanOutcome outcome = ScanOutcome::Done;
    std::int32_t peak = 0;  // PeakFromExtremes of the samples
    std::string error;      // the localized text of a failure
};

// Each over the track's stretch of its file when it has one (a CUE sheet's
// track), else the whole file.
PeakResult ScanMpegPeak(const SourceInfo& track, const ScanWork& work);
// A WAV, FLAC, Ogg Vorbis or Opus file, over the one or two channels a burn
// sends (more are down-mixed first).
PeakResult ScanSamplePeak(const SourceInfo& track, const ScanWork& work);

}  // namespace velomar::audio
