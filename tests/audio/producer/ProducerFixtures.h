#pragma once
// Sources for the producer tests: WAV files (support/WavFile.h), MP3
// files encoded by lame, and a sink that keeps every block it is given.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/pcm/PcmBlock.h"
#include "audio/producer/BlockSink.h"
#include "support/WavFile.h"

namespace velomar::test {

// Samples whose value tells their place: frame f, channel c holds
// (f × channels + c) mod 32 749 − 16 374, so a shift by any frame shows.
std::vector<std::int16_t> NumberedSamples(std::size_t frames, std::size_t channels);

// A sine tone, every channel the same.
std::vector<std::int16_t> Sine(std::uint32_t sampleRate, std::size_t channels, std::size_t frames,
                               double hertz, double amplitude);

// `wav` encoded by lame with the options; empty when lame is missing or fails.
std::filesystem::path EncodeMp3(const std::filesystem::path& wav, const std::string& lameOptions);

struct DeliveredBlock {
    std::unique_ptr<audio::pcm::PcmBlock> block;
    std::uint32_t audioBytes = 0;
};

class CollectingSink final : public audio::BlockSink {
public:
    bool Deliver(std::unique_ptr<audio::pcm::PcmBlock> block, std::uint32_t audioBytes) override
    {
        blocks.push_back({std::move(block), audioBytes});
        return true;
    }

    // The audio of every block joined, the silence after the last one's left out.
    std::vector<std::int16_t> Audio() const;
    std::vector<audio::pcm::PcmBlockType> Types() const;

    std::vector<DeliveredBlock> blocks;
};

}  // namespace velomar::test
