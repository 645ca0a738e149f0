#pragma once
// The polyphase synthesis filterbank shared by all layers: 32 subband
// samples in, 32 PCM samples out, per channel.
#include <array>
#include <cstddef>
#include <cstdint>

namespace velomar::audio::decoder {

// Truncates toward zero, then clips to the 16-bit range (no rounding, no
// dither). `value` is on the 16-bit scale.
std::int16_t ToPcmSample(float value);

// ToPcmSample of a time slot's 32 outputs; with SSE2 eight at a time, to the
// same results.
void ToPcmSamples(const std::array<float, 32>& values, std::array<std::int16_t, 32>& samples);

class SynthesisFilterbank {
public:
    void Reset();

    // One time slot: matrixes the 32 subband samples into the history,
    // windows it and writes 32 samples to pcm[0], pcm[stride], ...
    void SynthesizePolyphase(const float* subbands, std::int16_t* pcm, int stride);

    // `count` time slots of 32 subband samples each, one after the other in
    // `slots`: the same as as many single slots, only faster.
    void Synthesize(const float* slots, std::size_t count, std::int16_t* pcm, int stride);

private:
    // Pushes a matrixed slot into V and windows it.
    void PushAndWindow(const std::array<float, 32>& dct, std::int16_t* pcm, int stride);

    // The V vector (1024 values, newest at offset_), and a copy of it behind.
    std::array<float, 2048> history_{};
    std::size_t offset_ = 0;
};

}  // namespace velomar::audio::decoder
