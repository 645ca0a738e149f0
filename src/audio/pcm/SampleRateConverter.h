#pragma once
// Converts 16-bit stereo PCM from a track's own sample rate to the CD's
// 44 100 Hz by linear interpolation with a 15-bit fixed-point position, one
// block at a time. The position never loses a source frame between blocks:
// frames it has not passed yet wait for the next call, and each output frame
// takes its neighbours from the stream, whichever block they arrived in.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velomar::audio::pcm {

inline constexpr std::uint32_t kCdSampleRate = 44100;

// The output frames that `sourceFrames` frames at `sourceRate` Hz make at the
// CD's rate, rounded to the nearest frame: the count to ask of the last part of
// a track so that it reaches the track's last frame. 0 when the rate is 0.
std::size_t ConvertedFrameCount(std::size_t sourceFrames, std::uint32_t sourceRate);

class SampleRateConverter {
public:
    static constexpr std::uint32_t kMaxSourceRate = 768000;

    // Prepares the conversion of one track from `sourceRate` Hz. False, with
    // nothing to convert until the next successful Start, when the rate is 0 or
    // above kMaxSourceRate.
    bool Start(std::uint32_t sourceRate);

    // Right after Start: the frame before the first one given is `left`,
    // `right` instead of silence. A conversion that starts in the middle of a
    // track then blends into its first frame from the frame before, exactly
    // as the conversion of the whole track does there.
    void SetFrameBefore(std::int16_t left, std::int16_t right);

    // Converts the next part of the track: `source` holds interleaved stereo
    // frames (left first), `output` room for output.size() / 2 frames. Writes
    // them all when the source given so far reaches that far (one second of
    // source always yields 44 100 frames), otherwise as many as it reaches; the
    // rest follow from the next call. Returns the frames written.
    std::size_t Convert(std::span<const std::int16_t> source, std::span<std::int16_t> output);

    // Converts the last part of the track: writes exactly output.size() / 2
    // frames, reading silence past the track's end, and ends the track.
    // ConvertedFrameCount of the part's frames reaches the track's last frame.
    std::size_t ConvertFinal(std::span<const std::int16_t> source, std::span<std::int16_t> output);

    // Ends the track and releases the source held for it.
    void Stop();

    // The position's advance per output frame in 1/32768 source frames,
    // rounded; 0 before Start.
    std::uint32_t Step() const { return step_; }

private:
    void Append(std::span<const std::int16_t> source);
    std::size_t Interpolate(std::span<std::int16_t> output, bool silencePastEnd);
    void Advance();
    void DropPassedFrames();

    bool started_ = false;
    std::uint32_t step_ = 0;
    // 32768 × source rate − step × 44100: what the rounded step gains or loses
    // on the exact advance per output frame, in 1/(32768 × 44100) frames.
    std::int64_t stepError_ = 0;
    // Stereo frames not yet passed, the first of them at frame 0 of position_.
    std::vector<std::int16_t> pending_;
    // Fixed point, 15 fractional bits, in frames of pending_.
    std::int64_t position_ = 0;
    // The exact position's part below position_'s last bit, in 1/44100 of it,
    // 0 to 44 099: it keeps a track from drifting on the rounded step.
    std::int64_t remainder_ = 0;
};

}  // namespace velomar::audio::pcm
