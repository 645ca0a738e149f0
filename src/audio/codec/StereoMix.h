#pragma once
// Bringing decoded samples to 16-bit mono or stereo. Samples come in as
// floats in 16-bit units (a 24-bit sample divided by 256); two channels or
// fewer of 16-bit integers pass unchanged, so a 16-bit FLAC is bit-exact with
// the WAV it came from. More channels are down-mixed as ITU-R BS.775 does
// (centre and surrounds at -3 dB, the LFE left out). Whatever is not already a
// 16-bit integer (more bits, a float decoder, a down-mix) is rounded with
// triangular dither, from a generator seeded alike for every track, so that a
// burn and `convert` of the same file give the same bits.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velomar::audio::codec {

// Where each channel of a file sits, in the file's own order.
enum class ChannelRole : std::uint8_t { Left, Right, Centre, Lfe, LeftSurround, RightSurround, CentreSurround };

// FLAC and WAV order the channels alike (L R C LFE, then surrounds); Vorbis
// and Opus put the centre between left and right and the LFE last.
enum class ChannelOrder { FlacWav, Vorbis };

// The roles of `channels` channels (3 to 8) in that order; empty for a count
// no layout is defined for.
std::vector<ChannelRole> ChannelRoles(ChannelOrder order, int channels);

class StereoMix {
public:
    // Prepares for `channels` channels in `order`; `exactIntegers` when every
    // sample is a 16-bit integer already. False when more than two channels
    // have no known layout.
    bool Start(ChannelOrder order, int channels, bool exactIntegers);

    int SourceChannels() const { return sourceChannels_; }
    // 1 or 2.
    int Channels() const { return sourceChannels_ == 1 ? 1 : 2; }

    // Converts `frames` interleaved frames of `in` into `out` (frames times
    // Channels() samples).
    void Convert(std::span<const float> in, std::size_t frames, std::span<std::int16_t> out);

private:
    std::int16_t Quantize(float value);
    float Dither();

    int sourceChannels_ = 0;
    bool exact_ = true;
    std::vector<float> leftGain_;
    std::vector<float> rightGain_;
    std::uint32_t noise_ = 0;
};

}  // namespace velomar::audio::codec
