#pragma once
// Measuring an MPEG file for the CD layout by counting its frames: how many
// bytes of CD audio it becomes, its sample rate and channels, and the
// three-line info text.
#include <cstdint>
#include <filesystem>
#include <string>

#include "audio/mpeg/MpegHeader.h"
#include "audio/SourceInfo.h"

namespace velomar::audio::mpeg {

struct MpegMeasurement {
    std::int64_t frames = 0;
    // Bytes of CD audio (44 100 Hz, 16-bit, stereo) the frames decode to.
    std::int64_t exactBytes = 0;
    std::uint32_t sampleRate = 0;
    bool stereo = false;
    std::string formatText;
};

// Walks the whole file. On failure returns false with the localized error
// text, which names the file.
bool MeasureMpegFile(const std::filesystem::path& path, std::uint32_t watchDog, MpegMeasurement& result,
                     std::string& error);

// Bytes of CD audio that `frames` frames of the stream that starts with
// `first` decode to, rounded to the nearest byte: every frame is taken to
// carry the first frame's samples at its rate.
std::int64_t CdBytesForFrames(std::int64_t frames, const MpegHeader& first);

// Takes a measurement into the source: its length (the next whole second
// above `lengthBytes`), channels, rate, kind and info text, all exact. The
// path and the pre-scan's results stay as they were.
void TakeMeasurement(SourceInfo& source, MpegMeasurement measured, std::int64_t lengthBytes);

}  // namespace velomar::audio::mpeg
