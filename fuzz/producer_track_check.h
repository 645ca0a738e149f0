#pragma once
// What both producer fuzz targets hold a track to: the input is written to a
// scratch file and produced; whatever the bytes, the track ends in one of the
// three ways, a finished track with exactly one LastOfTrack block as its last,
// a failed one with its text and without that block. The work on one input
// is bounded by stopping after a number of blocks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio/pcm/PcmBlock.h"
#include "audio/producer/BlockSink.h"
#include "audio/producer/TrackProduction.h"
#include "platform/Event.h"
#include "support/ScratchFile.h"

namespace velomar::fuzz {

// Checks every block as it comes, and stops the track after a few.
class CheckingSink final : public audio::BlockSink {
public:
    static constexpr int kMostBlocks = 8;

    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t audioBytes) override
    {
        const bool last = block->type == audio::pcm::PcmBlockType::LastOfTrack;
        if (lastSeen || audioBytes > audio::pcm::PcmBlock::kBytes || audioBytes % 4 != 0 ||
            (!last && (block->type != audio::pcm::PcmBlockType::Audio || audioBytes != audio::pcm::PcmBlock::kBytes))) {
            std::abort();
        }
        // One comparison of the silence behind the audio, not one per
        // sample: the fuzzer traces every comparison the harness makes.
        static const audio::pcm::PcmBlock kSilence{};
        const std::size_t audioSamples = audioBytes / 2;
        if (std::memcmp(block->samples.data() + audioSamples, kSilence.samples.data(),
                        (block->samples.size() - audioSamples) * sizeof(std::int16_t)) != 0) {
            std::abort();
        }
        lastSeen = last;
        // The last block is always taken, so that only a track longer than
        // the limit ends stopped.
        return last || ++blocks < kMostBlocks;
    }

    int blocks = 0;
    bool lastSeen = false;
};

template <typename Produce>
void CheckTrack(const std::filesystem::path& path, Produce produce)
{
    const platform::Event stop;
    CheckingSink sink;
    const audio::TrackWork work{stop, sink, audio::mpeg::kDefaultWatchDog};
    const audio::TrackResult result = produce(audio::ProducerTrack{path, 1.5}, work);
    const bool consistent =
        (result.outcome == audio::TrackOutcome::Done) == sink.lastSeen &&
        (result.outcome == audio::TrackOutcome::Failed) == !result.error.empty() &&
        (result.outcome != audio::TrackOutcome::Stopped || sink.blocks == CheckingSink::kMostBlocks);
    if (!consistent) {
        std::abort();
    }
}

}  // namespace velomar::fuzz
