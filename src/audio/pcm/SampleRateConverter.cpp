#include "audio/pcm/SampleRateConverter.h"

#include <algorithm>

namespace velomar::audio::pcm {
namespace {

constexpr int kFractionBits = 15;
constexpr std::int32_t kOne = 1 << kFractionBits;
constexpr std::int64_t kCdRate = kCdSampleRate;

// A weighted mean of two 16-bit samples, rounded; it stays within 16 bits,
// since the sum before the shift peaks at 32 767 × 32 768 + 16 384.
std::int16_t Blend(std::int32_t here, std::int32_t next, std::int32_t fraction)
{
    const std::int32_t weighted = (kOne - fraction) * here + fraction * next + kOne / 2;
    return static_cast<std::int16_t>(weighted >> kFractionBits);
}

}  // namespace

std::size_t ConvertedFrameCount(std::size_t sourceFrames, std::uint32_t sourceRate)
{
    if (sourceRate == 0) {
        return 0;
    }
    const std::uint64_t doubled = 2 * static_cast<std::uint64_t>(sourceFrames) * kCdSampleRate;
    return static_cast<std::size_t>((doubled + sourceRate) / (2 * static_cast<std::uint64_t>(sourceRate)));
}

bool SampleRateConverter::Start(std::uint32_t sourceRate)
{
    Stop();
    if (sourceRate == 0 || sourceRate > kMaxSourceRate) {
        return false;
    }
    // The exact advance per output frame is 32 768 × rate ÷ 44 100 position
    // units; kept here times 44 100, it stays a whole number.
    const std::int64_t exactAdvance = std::int64_t{kOne} * sourceRate;
    step_ = static_cast<std::uint32_t>((2 * exactAdvance + kCdRate) / (2 * kCdRate));
    stepError_ = exactAdvance - std::int64_t{step_} * kCdRate;

    // One second of source and the frame carried from the second before.
    pending_.reserve(2 * (std::size_t{sourceRate} + 2));
    pending_.assign(2, 0);  // the silence before the track

    // Below 44 100 Hz the last output frame of a second would fall between
    // that second's last frame and the next second's first, which has not
    // arrived yet. Starting the output (44 100 − rate) ÷ 44 100 of a frame
    // early puts it exactly on the second's last frame instead, so a full
    // second in always gives a full second out; the first output frame then
    // blends the silence before the track into its first frame.
    const std::int64_t lead = sourceRate < kCdSampleRate ? (kCdRate - sourceRate) * kOne : 0;
    position_ = kOne - lead / kCdRate;
    remainder_ = 0;
    if (const std::int64_t rest = lead % kCdRate; rest != 0) {
        position_ -= 1;
        remainder_ = kCdRate - rest;
    }
    started_ = true;
    return true;
}

std::size_t SampleRateConverter::Convert(std::span<const std::int16_t> source, std::span<std::int16_t> output)
{
    if (!started_) {
        return 0;
    }
    Append(source);
    const std::size_t written = Interpolate(output, false);
    DropPassedFrames();
    return written;
}

std::size_t SampleRateConverter::ConvertFinal(std::span<const std::int16_t> source,
                                              std::span<std::int16_t> output)
{
    if (!started_) {
        return 0;
    }
    Append(source);
    const std::size_t written = Interpolate(output, true);
    Stop();
    return written;
}

void SampleRateConverter::SetFrameBefore(std::int16_t left, std::int16_t right)
{
    if (started_ && pending_.size() == 2) {
        pending_[0] = left;
        pending_[1] = right;
    }
}

void SampleRateConverter::Stop()
{
    started_ = false;
    step_ = 0;
    stepError_ = 0;
    std::vector<std::int16_t>().swap(pending_);
    position_ = 0;
    remainder_ = 0;
}

void SampleRateConverter::Append(std::span<const std::int16_t> source)
{
    pending_.insert(pending_.end(), source.begin(),
                    source.begin() + static_cast<std::ptrdiff_t>(source.size() / 2 * 2));
}

std::size_t SampleRateConverter::Interpolate(std::span<std::int16_t> output, bool silencePastEnd)
{
    const std::size_t frames = pending_.size() / 2;
    const auto sampleAt = [&](std::size_t frame, std::size_t channel) -> std::int32_t {
        return frame < frames ? pending_[2 * frame + channel] : 0;
    };

    const std::size_t wanted = output.size() / 2;
    std::size_t written = 0;
    for (; written < wanted; ++written) {
        const auto frame = static_cast<std::size_t>(position_ >> kFractionBits);
        const auto fraction = static_cast<std::int32_t>(position_ & (kOne - 1));
        const std::size_t lastFrameRead = fraction == 0 ? frame : frame + 1;
        if (lastFrameRead >= frames && !silencePastEnd) {
            break;
        }
        for (std::size_t channel = 0; channel < 2; ++channel) {
            output[2 * written + channel] =
                Blend(sampleAt(frame, channel), sampleAt(frame + 1, channel), fraction);
        }
        Advance();
    }
    return written;
}

// The rounded step alone would drift from the source by up to half a
// position unit per frame (0.2 frames a second at 48 kHz), so its error is
// summed and paid back one unit at a time: 44 100 output frames advance
// exactly one second of source.
void SampleRateConverter::Advance()
{
    position_ += step_;
    remainder_ += stepError_;
    if (remainder_ < 0) {
        remainder_ += kCdRate;
        position_ -= 1;
    } else if (remainder_ >= kCdRate) {
        remainder_ -= kCdRate;
        position_ += 1;
    }
}

void SampleRateConverter::DropPassedFrames()
{
    const std::size_t frames = pending_.size() / 2;
    const std::size_t passed = std::min(static_cast<std::size_t>(position_ >> kFractionBits), frames);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(2 * passed));
    position_ -= static_cast<std::int64_t>(passed) << kFractionBits;
}

}  // namespace velomar::audio::pcm
