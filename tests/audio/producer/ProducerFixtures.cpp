#include "ProducerFixtures.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "support/RunProgram.h"

namespace velomar::test {

namespace {

void PutLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

}  // namespace

std::string WavBytes(std::uint32_t sampleRate, std::uint16_t channels,
                     const std::vector<std::int16_t>& samples, std::optional<std::uint32_t> statedDataBytes)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const std::uint32_t stated = statedDataBytes.value_or(dataBytes);
    std::string bytes = "RIFF";
    PutLe(bytes, 36U + stated, 4);
    bytes += "WAVEfmt ";
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, channels, 2);
    PutLe(bytes, sampleRate, 4);
    PutLe(bytes, sampleRate * channels * 2U, 4);
    PutLe(bytes, channels * 2U, 2);
    PutLe(bytes, 16, 2);
    bytes += "data";
    PutLe(bytes, stated, 4);
    for (const std::int16_t sample : samples) {
        PutLe(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

std::vector<std::int16_t> NumberedSamples(std::size_t frames, std::size_t channels)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 32749) - 16374);
    }
    return samples;
}

std::vector<std::int16_t> Sine(std::uint32_t sampleRate, std::size_t channels, std::size_t frames,
                               double hertz, double amplitude)
{
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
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
    if (result.exitCode != 0 || !std::filesystem::exists(mp3)) {
        return {};
    }
    return mp3;
}

std::vector<std::int16_t> CollectingSink::Audio() const
{
    std::vector<std::int16_t> audio;
    for (const DeliveredBlock& delivered : blocks) {
        audio.insert(audio.end(), delivered.block->samples.begin(),
                     delivered.block->samples.begin() + delivered.audioBytes / 2);
    }
    return audio;
}

std::vector<audio::PcmBlockType> CollectingSink::Types() const
{
    std::vector<audio::PcmBlockType> types;
    for (const DeliveredBlock& delivered : blocks) {
        types.push_back(delivered.block->type);
    }
    return types;
}

}  // namespace velomar::test
