/*
 * Turns settings and a track's measurements into a gain factor. Peak mode scales the track toward
 * a percentage of full scale, but only when its peak lies outside the min/max band or the band
 * check is off. The loudness modes move the track's or the album's loudness to a target, capped so
 * that the true peak stays under a ceiling. ScaleSamples applies a gain to 16-bit samples,
 * clamping the results to the 16-bit range.
 */
#include "audio/normalize/Normalization.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velomar::audio {

namespace {

constexpr std::int32_t kFullScale = 32767;

// The ratios are percentages of full scale, truncated toward zero.
std::int32_t PercentOfFullScale(int percent)
{
    // For example, 95 % gives 95 * 32 767 / 100 = 31 128, truncated from 31 128.65.
    return static_cast<std::int32_t>(std::int64_t{percent} * kFullScale / 100);
}

}  // namespace

NormalizeSettings NormalizeSettingsFrom(const app::Settings& settings)
{
    NormalizeSettings normalize;
    normalize.enabled = settings.normalize != 0;
    normalize.mode = static_cast<NormalizeMode>(settings.normalizeMode);
    normalize.targetLufs = settings.loudnessTarget;
    normalize.useReplayGain = settings.useReplayGain != 0;
    normalize.normalizeRatio = settings.normalizeRatio;
    normalize.minRatio = settings.minRatio;
    normalize.maxRatio = settings.maxRatio;
    normalize.normalizeAdvance = settings.normalizeAdvance;
    return normalize;
}

std::int32_t PeakFromExtremes(std::int32_t smallest, std::int32_t largest)
{
    // Negating in 32 bits turns -32 768 into 32 768, which the clamp below then handles.
    const std::int32_t peak = std::max(largest, -smallest);
    // 0 would divide by zero in the gain, and 32 768 (a sample of -32 768)
    // does not fit the 16-bit value a peak is kept in.
    return peak <= 0 || peak > kFullScale ? kFullScale : peak;
}

std::int32_t DecideScanValue(std::int32_t peak, const NormalizeSettings& settings)
{
    // With normalizeAdvance at 0 the band is ignored, and every track with a known peak is scaled.
    if (settings.normalizeAdvance == 0) {
        return kScaleTrack;
    }
    // For example, minRatio 50 and maxRatio 95 give a band from 16 383 to 31 128. A peak of 20 000
    // lies inside it, so the track is left alone.
    const bool outsideBand =
        peak < PercentOfFullScale(settings.minRatio) || peak > PercentOfFullScale(settings.maxRatio);
    return outsideBand ? kScaleTrack : kLeaveTrack;
}

double TrackGain(std::int32_t peak, int normalizeRatio)
{
    // A non-positive peak falls back to full scale, which makes the gain simply
    // normalizeRatio/100.
    const std::int32_t divisor = peak > 0 ? peak : kFullScale;
    // For example, ratio 95 and peak 16 000 give 0.95 * 32 767 / 16 000, about 1.946.
    return normalizeRatio * 0.01 * kFullScale / divisor;
}

std::optional<double> LoudnessGain(const LoudnessLevel& level, double targetLufs)
{
    // Below the absolute gate a track measures as silence: nothing to level.
    constexpr double kSilenceLufs = -70;
    if (!level.known || !std::isfinite(level.lufs) || level.lufs <= kSilenceLufs) {
        return std::nullopt;
    }
    // Converts the decibel difference to an amplitude factor: going from -20 to a target of -14
    // LUFS gives 10^(6/20), about 1.995.
    const double gain = std::pow(10.0, (targetLufs - level.lufs) / 20.0);
    if (level.truePeak <= 0) {
        return gain;
    }
    // Capped so that the true peak after the gain does not exceed kTruePeakCeiling.
    return std::min(gain, kTruePeakCeiling / level.truePeak);
}

std::optional<double> TrackScale(const SourceInfo& track, const NormalizeSettings& settings)
{
    if (!settings.enabled) {
        return std::nullopt;
    }
    switch (settings.mode) {
        case NormalizeMode::TrackLoudness:
            return LoudnessGain(track.loudness, settings.targetLufs);
        case NormalizeMode::AlbumLoudness:
            return LoudnessGain(track.albumLoudness, settings.targetLufs);
        case NormalizeMode::Peak:
            break;
    }
    // Peak mode needs a measured peak, and the band decision must call for scaling.
    if (!track.peakKnown || DecideScanValue(track.peak, settings) != kScaleTrack) {
        return std::nullopt;
    }
    return TrackGain(track.peak, settings.normalizeRatio);
}

void ScaleSamples(std::span<std::int16_t> samples, double gain)
{
    constexpr double kLowest = std::numeric_limits<std::int16_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int16_t>::max();
    for (std::int16_t& sample : samples) {
        const double scaled = std::trunc(sample * gain + 0.5);
        // Clamping before the cast holds over-loud results at the 16-bit limits instead of letting
        // them wrap.
        sample = static_cast<std::int16_t>(std::clamp(scaled, kLowest, kHighest));
    }
}

}  // namespace velomar::audio
