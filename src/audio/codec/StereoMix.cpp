/*
 * Turns decoded float frames into 16-bit mono or stereo. Start derives a left and a right gain for
 * each channel from the layout, and resets the noise generator so that each track's dither starts
 * alike. Convert then copies exact integers, dithers and rounds each sample, or sums the weighted
 * channels into two outputs before rounding. Dither's state carries over between Convert calls
 * within a track.
 */
#include "audio/codec/StereoMix.h"

#include <algorithm>
#include <cmath>

namespace velomar::audio::codec {

namespace {

using enum ChannelRole;

// -3 dB, the weight of the centre and of each surround in the down-mix.
constexpr float kMinusThreeDb = 0.70710678f;

// The generator's start; any fixed value serves, as long as it is the same
// for every track.
constexpr std::uint32_t kNoiseSeed = 0x12345678U;

// Index i of the result is the role of the file's i-th channel. Counts outside 3 to 8 give an
// empty list, which makes Start return false.
std::vector<ChannelRole> FlacWavRoles(int channels)
{
    switch (channels) {
        case 3: return {Left, Right, Centre};
        case 4: return {Left, Right, LeftSurround, RightSurround};
        case 5: return {Left, Right, Centre, LeftSurround, RightSurround};
        case 6: return {Left, Right, Centre, Lfe, LeftSurround, RightSurround};
        case 7: return {Left, Right, Centre, Lfe, CentreSurround, LeftSurround, RightSurround};
        case 8: return {Left, Right, Centre, Lfe, LeftSurround, RightSurround, LeftSurround, RightSurround};
        default: return {};
    }
}

std::vector<ChannelRole> VorbisRoles(int channels)
{
    switch (channels) {
        case 3: return {Left, Centre, Right};
        case 4: return {Left, Right, LeftSurround, RightSurround};
        case 5: return {Left, Centre, Right, LeftSurround, RightSurround};
        case 6: return {Left, Centre, Right, LeftSurround, RightSurround, Lfe};
        case 7: return {Left, Centre, Right, LeftSurround, RightSurround, CentreSurround, Lfe};
        case 8: return {Left, Centre, Right, LeftSurround, RightSurround, LeftSurround, RightSurround, Lfe};
        default: return {};
    }
}

// LFE and right-side roles add nothing to the left output, while a centre surround feeds both
// sides at -3 dB.
float LeftGain(ChannelRole role)
{
    switch (role) {
        case Left: return 1.0f;
        case Centre:
        case LeftSurround:
        case CentreSurround: return kMinusThreeDb;
        default: return 0.0f;
    }
}

float RightGain(ChannelRole role)
{
    switch (role) {
        case Right: return 1.0f;
        case Centre:
        case RightSurround:
        case CentreSurround: return kMinusThreeDb;
        default: return 0.0f;
    }
}

}  // namespace

std::vector<ChannelRole> ChannelRoles(ChannelOrder order, int channels)
{
    return order == ChannelOrder::Vorbis ? VorbisRoles(channels) : FlacWavRoles(channels);
}

bool StereoMix::Start(ChannelOrder order, int channels, bool exactIntegers)
{
    sourceChannels_ = channels;
    // Integer pass-through applies only to one or two channels, because a down-mix always produces
    // fractions.
    exact_ = exactIntegers && channels <= 2;
    // This is reset on every Start, so the same file always gets the same dither sequence.
    noise_ = kNoiseSeed;
    leftGain_.clear();
    rightGain_.clear();
    if (channels <= 0) {
        return false;
    }
    // Mono and stereo need no gains, and the emptied gain tables are not read for them.
    if (channels <= 2) {
        return true;
    }
    for (const ChannelRole role : ChannelRoles(order, channels)) {
        leftGain_.push_back(LeftGain(role));
        rightGain_.push_back(RightGain(role));
    }
    return !leftGain_.empty();
}

// Triangular noise of one step either way: the sum of two uniform values.
float StereoMix::Dither()
{
    // Steps a linear congruential generator and keeps its top 24 bits as a fraction in [0, 1). The
    // difference of two such fractions lies in (-1, 1) and peaks at 0.
    const auto next = [this] {
        noise_ = noise_ * 1664525U + 1013904223U;
        return static_cast<float>(noise_ >> 8) / static_cast<float>(1U << 24);
    };
    const float first = next();
    return first - next();
}

std::int16_t StereoMix::Quantize(float value)
{
    const float shaped = exact_ ? value : value + Dither();
    // For example, 1000.4 plus a dither of 0.3 rounds to 1001, and the clamp holds 40000.2 at
    // 32767.
    const float rounded = std::nearbyint(shaped);
    return static_cast<std::int16_t>(std::clamp(rounded, -32768.0f, 32767.0f));
}

void StereoMix::Convert(std::span<const float> in, std::size_t frames, std::span<std::int16_t> out)
{
    const auto channels = static_cast<std::size_t>(sourceChannels_);
    if (exact_) {
        // Samples of 16 bits or fewer are whole numbers within range: they
        // need no rounding (nearbyint is a library call per sample).
        for (std::size_t sample = 0; sample < frames * channels; ++sample) {
            out[sample] = static_cast<std::int16_t>(in[sample]);
        }
        return;
    }
    // One or two channels of non-integer samples are each dithered and rounded, with no mixing.
    if (channels <= 2) {
        for (std::size_t sample = 0; sample < frames * channels; ++sample) {
            out[sample] = Quantize(in[sample]);
        }
        return;
    }
    // Down-mix: each output is the gain-weighted sum of all channels. In the six-channel FLAC
    // order, L=1000, C=1000 and Ls=0 give left = 1000 + 0.707 × 1000 ≈ 1707.1 before dither. `out`
    // gets two samples per frame.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* source = &in[frame * channels];
        float left = 0.0f;
        float right = 0.0f;
        for (std::size_t channel = 0; channel < channels; ++channel) {
            left += leftGain_[channel] * source[channel];
            right += rightGain_[channel] * source[channel];
        }
        out[frame * 2] = Quantize(left);
        out[frame * 2 + 1] = Quantize(right);
    }
}

}  // namespace velomar::audio::codec
