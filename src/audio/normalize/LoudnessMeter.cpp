/*
 * Wraps a libebur128 state set up for integrated loudness, true peak and histogram mode. State
 * owns the library handle and destroys it, so a LoudnessMeter cannot be copied. Add feeds
 * interleaved 16-bit frames. Level reads the global loudness and the highest true peak across the
 * channels. TogetherLufs gathers several meters' states into one gated loudness.
 */
#include "audio/normalize/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace velomar::audio {

namespace {

// Histogram mode keeps the library's gating memory fixed in size, however long the track is.
constexpr int kModes = EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_HISTOGRAM;

}  // namespace

struct LoudnessMeter::State {
    State(std::uint32_t sampleRate, std::uint16_t channels) : meter(ebur128_init(channels, sampleRate, kModes))
    {
        if (meter == nullptr) {
            // A null handle is treated as out of memory, so callers handle it like any other
            // failed allocation.
            throw std::bad_alloc();
        }
    }
    ~State() { ebur128_destroy(&meter); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    ebur128_state* meter;
};

LoudnessMeter::LoudnessMeter(std::uint32_t sampleRate, std::uint16_t channels)
    : state_(std::make_unique<State>(sampleRate, channels)), channels_(channels)
{
    if (channels == 1) {
        // The one channel is marked dual mono, so it is weighted as if it played on both speakers.
        ebur128_set_channel(state_->meter, 0, EBUR128_DUAL_MONO);
    }
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::Add(std::span<const std::int16_t> samples)
{
    // A trailing partial frame is dropped, and an empty span makes no library call.
    const std::size_t frames = samples.size() / channels_;
    if (frames > 0 && ebur128_add_frames_short(state_->meter, samples.data(), frames) != EBUR128_SUCCESS) {
        throw std::bad_alloc();  // the library fails only when it cannot grow its buffers
    }
}

LoudnessLevel LoudnessMeter::Level() const
{
    LoudnessLevel level;
    level.known = true;
    ebur128_loudness_global(state_->meter, &level.lufs);
    for (unsigned channel = 0; channel < channels_; ++channel) {
        double peak = 0;
        ebur128_true_peak(state_->meter, channel, &peak);
        // The loudest channel's true peak is kept.
        level.truePeak = std::max(level.truePeak, peak);
    }
    return level;
}

double LoudnessMeter::TogetherLufs(std::span<const LoudnessMeter* const> meters)
{
    std::vector<ebur128_state*> states;
    states.reserve(meters.size());
    for (const LoudnessMeter* meter : meters) {
        states.push_back(meter->state_->meter);
    }
    // With no meters the result is minus infinity, which LoudnessGain treats as unknown and gives
    // no gain.
    double lufs = -std::numeric_limits<double>::infinity();
    if (!states.empty()) {
        ebur128_loudness_global_multiple(states.data(), states.size(), &lufs);
    }
    return lufs;
}

}  // namespace velomar::audio
