#pragma once
// Turns a track's samples, at its own rate and channel count, into
// one-second blocks of CD audio: mono widened to both channels, other rates
// converted to 44 100 Hz, every sample scaled when the track has a gain. A
// full second is held back until more audio follows it, so that the track's
// last block, of type LastOfTrack, is never empty unless the track is.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/pcm/PcmBlock.h"
#include "audio/pcm/SampleRateConverter.h"
#include "audio/producer/BlockSink.h"

namespace velomar::audio {

class CdBlockBuilder {
public:
    // The sink must outlive the builder.
    explicit CdBlockBuilder(BlockSink& sink);

    // Prepares for a track of `channels` (1 or 2) at `sourceRate` Hz. False
    // when that cannot be made CD audio (no channels, more than two, or a
    // rate the converter does not take). std::bad_alloc when memory is short.
    bool Start(std::uint32_t sourceRate, int channels, std::optional<double> gain);

    // Leaves out the first `frames` source frames that Add is given: the
    // player starting in the middle of a track.
    void Discard(std::uint64_t frames) { discard_ = frames; }

    // Takes no more than `frames` source frames after those left out: the
    // end of a track that is a stretch of its file. Full once they are in.
    void Limit(std::uint64_t frames) { remaining_ = frames; }
    bool Full() const { return remaining_ && *remaining_ == 0; }

    // Adds interleaved samples (whole frames). False when the sink stops.
    bool Add(std::span<const std::int16_t> samples);

    // Delivers what is held as the track's last block. False when the sink
    // stops.
    bool Finish();

private:
    bool Deliver(std::span<const std::int16_t> source, pcm::PcmBlockType type);
    std::span<const std::int16_t> Stereo(std::span<const std::int16_t> source);
    std::size_t FillBlock(std::span<const std::int16_t> stereo, pcm::PcmBlock& block, bool last);

    BlockSink& sink_;
    std::uint32_t sourceRate_ = 0;
    std::size_t channels_ = 0;
    std::optional<double> gain_;
    std::uint64_t discard_ = 0;
    std::optional<std::uint64_t> remaining_;
    std::size_t secondSamples_ = 0;
    std::vector<std::int16_t> pending_;
    std::vector<std::int16_t> widened_;
    pcm::SampleRateConverter converter_;
};

}  // namespace velomar::audio
