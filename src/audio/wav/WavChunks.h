#pragma once
// The chunk walk of RIFF WAV files: the format and where the samples are.
// Only 16-bit PCM samples (format tag 1, or WAVE_FORMAT_EXTENSIBLE with the
// PCM sub-format) at a rate the resampler takes are accepted.
#include <cstdint>
#include <istream>
#include <vector>

#include "audio/pcm/SampleRateConverter.h"

namespace velomar::audio::wav {

struct WavFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
};

// A run of samples in the file. `size` is what the file really holds, which
// is less than the chunk says when the file is cut short or streamed.
struct WavDataChunk {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct WavLayout {
    WavFormat format;
    std::vector<WavDataChunk> data;

    std::uint64_t DataBytes() const;
};

enum class WavReadResult {
    Ok,
    ReadError,       // the file ends inside its RIFF header or its format
    Unsupported,     // not RIFF WAVE, no usable format, not 16-bit, no channels
    NotPcm,          // compressed or floating-point samples (the format tag says)
    RateOutOfRange,  // a rate above what the resampler takes
};

// The highest sample rate accepted: what the resampler takes. 0 stands for
// 44 100 Hz, as old writers left it.
inline constexpr std::uint32_t kMaxWavSampleRate = pcm::SampleRateConverter::kMaxSourceRate;

// Walks the chunks of the file from its start. Chunks other than "fmt " and
// "data" are skipped, each with its pad byte when its size is odd. A "data"
// chunk that says more than the file holds, or that says 0 or 0xFFFFFFFF as
// streamed files do, runs to the end of the file.
WavReadResult ReadWavLayout(std::istream& in, WavLayout& layout);

}  // namespace velomar::audio::wav
