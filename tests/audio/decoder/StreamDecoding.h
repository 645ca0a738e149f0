#pragma once
// Test helpers: decoding a whole MPEG stream held in memory with
// MpegDecoder, and scoring PCM against a reference decode.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velomar::test {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

struct StreamDecode {
    bool initialized = false;
    int frames = 0;
    int channels = 0;
    int outValues = 0;
    // Every decoded frame consumed its full length and produced outValues samples.
    bool producedAsExpected = true;
    std::vector<std::int16_t> pcm;
};

// Walks the frames behind an ID3v2 tag and a Xing frame (frames whose
// version, layer or sample rate differ from the first are passed over) and
// decodes each until the decoder refuses one. Each frame is handed over as
// an exact copy of its bytes.
StreamDecode DecodeStream(const std::vector<std::uint8_t>& bytes);

// Reference PCM: 16-bit little-endian samples.
std::vector<std::int16_t> ReadPcm(const std::filesystem::path& file);

struct Comparison {
    std::size_t samples = 0;  // compared over the common length
    double psnr = 0.0;        // dB; very large when identical
    int maxDifference = 0;
};

Comparison Compare(const std::vector<std::int16_t>& decoded, const std::vector<std::int16_t>& reference);

}  // namespace velomar::test
