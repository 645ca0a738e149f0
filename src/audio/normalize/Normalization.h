#pragma once
// Normalization: a track of a burn is scaled so that its loudest sample
// reaches a chosen share of full scale (each track on its own), or so that
// its loudness reaches a target (each track, or the whole disc with one gain
// so that the album's dynamics stay). The peak and loudness found by the
// pre-scan are kept with the layout's track; whether and how much to scale is
// decided again from the current settings at every burn.
#include <cstdint>
#include <optional>
#include <span>

#include "app/Settings.h"
#include "audio/SourceInfo.h"

namespace velomar::audio {

// "NormalizeMode"
enum class NormalizeMode { Peak = 0, TrackLoudness = 1, AlbumLoudness = 2 };

struct NormalizeSettings {
    bool enabled = true;       // "bNormalize"
    NormalizeMode mode = NormalizeMode::Peak;
    double targetLufs = -18;   // "LoudnessTarget"
    bool useReplayGain = true; // "UseReplayGain": tags stand for a measure
    int normalizeRatio = 97;   // the target peak, in percent of 32 767
    int minRatio = 90;         // the band, in percent of 32 767, in which a
    int maxRatio = 99;         // peak is left alone ...
    int normalizeAdvance = 1;  // ... when this is non-zero; 0 scales every track
};

NormalizeSettings NormalizeSettingsFrom(const app::Settings& settings);

// A track's scanValue: scale it, or leave it as it is.
inline constexpr std::int32_t kScaleTrack = 0;
inline constexpr std::int32_t kLeaveTrack = 1;

// The largest sample magnitude as a track keeps it: 1 to 32 767. A silent
// track and one whose loudest sample is -32 768 both count as 32 767.
std::int32_t PeakFromExtremes(std::int32_t smallest, std::int32_t largest);

// kScaleTrack when the peak lies outside the band (or always, when
// normalizeAdvance is 0), else kLeaveTrack.
std::int32_t DecideScanValue(std::int32_t peak, const NormalizeSettings& settings);

// The factor that brings `peak` to normalizeRatio percent of 32 767.
double TrackGain(std::int32_t peak, int normalizeRatio);

// The most a loudness gain may lift a true peak to: -1 dBTP, so that nothing
// clips, not even between samples once a player converts it.
inline constexpr double kTruePeakCeiling = 0.8912509381337456;

// The factor that brings `level` to `targetLufs`, lowered where its true
// peak would pass kTruePeakCeiling; none for silence.
std::optional<double> LoudnessGain(const LoudnessLevel& level, double targetLufs);

// The factor the producer multiplies the track's samples by; none when
// normalization is off, the level the mode needs is not known, or the
// decision leaves the track as it is.
std::optional<double> TrackScale(const SourceInfo& track, const NormalizeSettings& settings);

// Each sample becomes s × gain + 0.5, truncated toward zero and held to
// -32 768 ... 32 767, so a gain that overshoots clips instead of wrapping.
void ScaleSamples(std::span<std::int16_t> samples, double gain);

}  // namespace velomar::audio
