#pragma once
// Measuring a track for the pre-scan: the whole file decoded or read, at its
// own rate and channels, for its loudest sample and, when asked, its loudness.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/SourceInfo.h"
#include "audio/normalize/LoudnessMeter.h"
#include "audio/normalize/ScanProgress.h"
#include "platform/Event.h"

namespace velomar::audio {

struct ScanWork {
    const platform::Event& stop;
    std::uint32_t watchDog;
    ScanProgress& progress;
    bool measureLoudness = false;
};

enum class ScanOutcome { Done, Stopped, Failed };

struct LevelResult {
    ScanOutcome outcome = ScanOutcome::Done;
    std::int32_t peak = 0;  // PeakFromExtremes of the samples
    // The track's loudness meter, kept whole so that an album can be measured
    // as one programme; only when measureLoudness was asked.
    std::unique_ptr<LoudnessMeter> loudness;
    std::string error;  // the localized text of a failure
};

// Each over the track's stretch of its file when it has one (a CUE sheet's
// track), else the whole file.
LevelResult ScanMpegLevels(const SourceInfo& track, const ScanWork& work);
// A WAV, FLAC, Ogg Vorbis or Opus file, over the one or two channels a burn
// sends (more are down-mixed first).
LevelResult ScanSampleLevels(const SourceInfo& track, const ScanWork& work);

}  // namespace velomar::audio
