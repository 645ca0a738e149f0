/*
 * Drives pcm::SampleRateConverter over a whole interleaved stereo buffer, either second by second
 * or in pieces of set sizes. Each helper starts the converter at the source rate, feeds it through
 * Convert, ends with ConvertFinal and trims the output to the frames actually written. StereoNoise
 * gives input that repeats for the same seed. Counts in frames are turned into sample offsets by
 * doubling, since every frame holds two int16 samples.
 */
#include "Conversion.h"

#include <algorithm>
#include <random>
#include <span>

#include "audio/pcm/SampleRateConverter.h"

namespace velomar::audio::test {

Samples ConvertBySeconds(const Samples& source, std::uint32_t rate, std::vector<std::size_t>* perSecond)
{
    pcm::SampleRateConverter converter;
    converter.Start(rate);
    const std::span<const std::int16_t> all(source);
    const std::size_t frames = source.size() / 2;
    const std::size_t seconds = frames / rate;

    // One CD second per full source second, plus the converted count of what is left. At 48000 Hz,
    // 100000 frames give two seconds and a remainder of 4000 frames.
    Samples output(2 * (seconds * pcm::kCdSampleRate + pcm::ConvertedFrameCount(frames % rate, rate)));
    std::size_t written = 0;
    for (std::size_t second = 0; second < seconds; ++second) {
        const std::size_t yielded =
            converter.Convert(all.subspan(2 * second * rate, 2 * rate),
                              std::span(output).subspan(2 * written, 2 * pcm::kCdSampleRate));
        if (perSecond != nullptr) {
            perSecond->push_back(yielded);
        }
        written += yielded;
    }
    written +=
        converter.ConvertFinal(all.subspan(2 * seconds * rate), std::span(output).subspan(2 * written));
    // Trimming drops any room the converter did not fill.
    output.resize(2 * written);
    return output;
}

Samples ConvertInPieces(const Samples& source, std::uint32_t rate,
                        const std::vector<std::size_t>& pieceFrames)
{
    pcm::SampleRateConverter converter;
    converter.Start(rate);
    const std::span<const std::int16_t> all(source);
    const std::size_t frames = source.size() / 2;
    const std::size_t total = pcm::ConvertedFrameCount(frames, rate);

    Samples output(2 * total);
    std::size_t written = 0;
    std::size_t taken = 0;
    for (std::size_t piece = 0; taken < frames; ++piece) {
        // Piece sizes are used in turn, and the last piece is clipped to the frames left.
        const std::size_t size = std::min(pieceFrames[piece % pieceFrames.size()], frames - taken);
        // Two frames of slack go beyond the piece's expected count, clipped to what is left of the
        // total, so no subspan runs past the buffer's end.
        const std::size_t room = std::min(pcm::ConvertedFrameCount(size, rate) + 2, total - written);
        written += converter.Convert(all.subspan(2 * taken, 2 * size),
                                     std::span(output).subspan(2 * written, 2 * room));
        taken += size;
    }
    // Empty input ends the track, writing whatever is still owed toward the rounded total.
    written += converter.ConvertFinal({}, std::span(output).subspan(2 * written));
    output.resize(2 * written);
    return output;
}

Samples StereoNoise(std::size_t frames, std::uint32_t seed)
{
    // mt19937's sequence is fixed by the standard; the distribution's mapping is not, so the noise
    // repeats for a seed with the same standard library.
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    Samples noise(2 * frames);
    for (auto& value : noise) {
        value = static_cast<std::int16_t>(sample(generator));
    }
    return noise;
}

}  // namespace velomar::audio::test
