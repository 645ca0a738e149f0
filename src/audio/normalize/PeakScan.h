#pragma once
// Finding the loudest sample of a track for the pre-scan: the whole file
// decoded or read, at its own rate and channels.
#include <cstdint>
#include <filesystem>
#include <string>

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

PeakResult ScanMpegPeak(const std::filesystem::path& path, const ScanWork& work);
// A WAV, FLAC, Ogg Vorbis or Opus file, over the one or two channels a burn
// sends (more are down-mixed first).
PeakResult ScanSamplePeak(const std::filesystem::path& path, const ScanWork& work);

}  // namespace velomar::audio
