#pragma once
// Loudness after EBU R128 (ITU-R BS.1770): the integrated loudness of a track
// and its true peak (the oversampled peak between samples), through
// libebur128.
#include <cstdint>
#include <memory>
#include <span>

#include "audio/SourceInfo.h"

namespace velomar::audio {

class LoudnessMeter {
public:
    // A mono source is counted as the two equal channels a burn makes of it.
    LoudnessMeter(std::uint32_t sampleRate, std::uint16_t channels);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Interleaved frames of the channels given above.
    void Add(std::span<const std::int16_t> samples);

    // The track's integrated loudness and true peak so far.
    LoudnessLevel Level() const;

    // The gated loudness of all the meters' audio together, as one programme.
    static double TogetherLufs(std::span<const LoudnessMeter* const> meters);

private:
    struct State;  // the library's, whose type is not for forward naming
    std::unique_ptr<State> state_;
    std::uint16_t channels_;
};

}  // namespace velomar::audio
