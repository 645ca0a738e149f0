/*
 * Builds sample buffers and MP3 files for the producer tests, and reads back what a CollectingSink
 * was given. NumberedSamples and Sine return interleaved 16-bit samples that the tests write out
 * as WAV files. EncodeMp3 runs lame on such a file. The sink's Audio and Types then turn the
 * delivered blocks back into plain samples and a list of block types, in delivery order.
 */
#include "ProducerFixtures.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "support/RunProgram.h"

namespace velomar::test {

std::vector<std::int16_t> NumberedSamples(std::size_t frames, std::size_t channels)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // i % 32749 runs from 0 to 32748, so values span −16374 to 16374 and repeat only every
        // 32749 samples.
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 32749) - 16374);
    }
    return samples;
}

std::vector<std::int16_t> Sine(std::uint32_t sampleRate, std::size_t channels, std::size_t frames,
                               double hertz, double amplitude)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The phase comes from the frame index alone, so no error builds up. Frame 0 gives 0, and
        // with hertz at a quarter of sampleRate, frame 1 gives amplitude.
        const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(frame) / sampleRate;
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(phase)));
        for (std::size_t channel = 0; channel < channels; ++channel) {
            samples[frame * channels + channel] = value;
        }
    }
    return samples;
}

std::filesystem::path EncodeMp3(const std::filesystem::path& wav, const std::string& lameOptions)
{
    std::filesystem::path mp3 = wav;
    mp3.replace_extension(".mp3");
    const auto result = RunProgram(
        "lame --quiet " + lameOptions + " " + ShellQuoted(wav.string()) + " " + ShellQuoted(mp3.string()),
        true);
    // An empty path tells callers that lame is absent or failed.
    if (result.exitCode != 0 || !std::filesystem::exists(mp3)) {
        return {};
    }
    return mp3;
}

std::vector<std::int16_t> CollectingSink::Audio() const
{
    std::vector<std::int16_t> audio;
    for (const DeliveredBlock& delivered : blocks) {
        // audioBytes / 2 is the number of samples that carry audio, since each int16 takes two
        // bytes. The zero padding after them is dropped.
        audio.insert(audio.end(), delivered.block->samples.begin(),
                     delivered.block->samples.begin() + delivered.audioBytes / 2);
    }
    return audio;
}

std::vector<audio::pcm::PcmBlockType> CollectingSink::Types() const
{
    std::vector<audio::pcm::PcmBlockType> types;
    for (const DeliveredBlock& delivered : blocks) {
        types.push_back(delivered.block->type);
    }
    return types;
}

}  // namespace velomar::test
