#pragma once
// Loudness as ffmpeg's ebur128 filter measures it: the field's own figures,
// held against ours.
#include <optional>
#include <string>

namespace velomar::test {

struct MeasuredLoudness {
    double integratedLufs = 0;
    double truePeakDb = 0;  // dBFS, oversampled
};

// `input` is ffmpeg's input options and file, e.g. "-i a.wav" or
// "-f s16le -ar 44100 -ac 2 -i disc.bin"; `filters` run before the meter
// (e.g. "atrim=start_sample=0:end_sample=44100,"). Empty when ffmpeg fails.
std::optional<MeasuredLoudness> FfmpegLoudness(const std::string& input, const std::string& filters = "");

}  // namespace velomar::test
