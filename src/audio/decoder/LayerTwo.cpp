/*
 * Decodes the audio part of a Layer II frame in bitstream order: allocation per subband, then
 * scale-factor selection, then scale factors, then twelve groups of three samples per subband,
 * each dequantized and scaled into the shared subband frame. A level count of 0 means nothing more
 * is read for that subband and channel. Above the joint-stereo bound one allocation and one set of
 * codes serve both channels, while scale factors stay per channel.
 */
#include "audio/decoder/LayerTwo.h"

#include <algorithm>
#include <cstddef>

namespace velomar::audio::decoder {
namespace {

// Quantizer levels per subband and channel; 0 = not transmitted.
using Allocation = std::array<std::array<int, 32>, 2>;
// Scale-factor index of each of the three parts of the frame.
using ScaleFactorParts = std::array<std::array<std::array<int, 3>, 32>, 2>;

// Below `bound` each channel reads its own allocation value; from the bound up a single value is
// read and stored for both channels. The value read indexes the subband's level list.
void ReadBitAllocation(BitReader& reader, const LayerTwoAllocation& table, int channels, int bound,
                       Allocation& steps)
{
    for (std::size_t subband = 0; subband < static_cast<std::size_t>(table.subbands); ++subband) {
        const int bits = table.allocationBits[subband];
        if (static_cast<int>(subband) < bound) {
            for (std::size_t ch = 0; ch < static_cast<std::size_t>(channels); ++ch) {
                steps[ch][subband] = table.steps[subband][reader.ReadBits(bits)];
            }
        } else {
            const int shared = table.steps[subband][reader.ReadBits(bits)];
            steps[0][subband] = shared;
            steps[1][subband] = shared;
        }
    }
}

void ReadScaleFactorSelection(BitReader& reader, int subbands, int channels, const Allocation& steps,
                              Allocation& selection)
{
    for (std::size_t subband = 0; subband < static_cast<std::size_t>(subbands); ++subband) {
        for (std::size_t ch = 0; ch < static_cast<std::size_t>(channels); ++ch) {
            // The two-bit selection is read only for subbands with an allocation; otherwise no
            // bits are consumed and it stays 0.
            selection[ch][subband] = steps[ch][subband] != 0 ? static_cast<int>(reader.ReadBits(2)) : 0;
        }
    }
}

void ReadScaleFactors(BitReader& reader, int subbands, int channels, const Allocation& steps,
                      const Allocation& selection, ScaleFactorParts& factors)
{
    const auto read = [&reader] { return static_cast<int>(reader.ReadBits(6)); };
    for (std::size_t subband = 0; subband < static_cast<std::size_t>(subbands); ++subband) {
        for (std::size_t ch = 0; ch < static_cast<std::size_t>(channels); ++ch) {
            if (steps[ch][subband] == 0) {
                continue;
            }
            auto& parts = factors[ch][subband];
            // The selection says which of the three parts share a factor: 0 reads three, 1 shares
            // the first with the second, 2 reads one for all, 3 shares the second with the third.
            switch (selection[ch][subband]) {
                case 0:
                    parts[0] = read();
                    parts[1] = read();
                    parts[2] = read();
                    break;
                case 1:
                    parts[0] = parts[1] = read();
                    parts[2] = read();
                    break;
                case 2:
                    parts[0] = parts[1] = parts[2] = read();
                    break;
                default:
                    parts[0] = read();
                    parts[1] = parts[2] = read();
                    break;
            }
        }
    }
}

bool IsGrouped(int steps)
{
    return steps == 3 || steps == 5 || steps == 9;
}

// Grouped quantizers pack three codes in one word just wide enough for steps^3 values: 27 in 5
// bits, 125 in 7, 729 in 10. Others take the smallest width with 2^bits - 1 at least steps, e.g. 7
// levels take 3 bits, 15 take 4.
int CodeBits(int steps)
{
    switch (steps) {
        case 3:
            return 5;
        case 5:
            return 7;
        case 9:
            return 10;
        default: {
            int bits = 0;
            while ((1 << bits) - 1 < steps) {
                ++bits;
            }
            return bits;
        }
    }
}

// Three consecutive codes of one subband: one grouped code word split into
// base-`steps` digits, or three separate codes. A grouped word too large
// for three digits leaves a third digit beyond the quantizer, which is
// clamped to its top level.
std::array<int, 3> ReadSamples(BitReader& reader, int steps)
{
    const int bits = CodeBits(steps);
    if (!IsGrouped(steps)) {
        return {static_cast<int>(reader.ReadBits(bits)), static_cast<int>(reader.ReadBits(bits)),
                static_cast<int>(reader.ReadBits(bits))};
    }
    int word = static_cast<int>(reader.ReadBits(bits));
    std::array<int, 3> codes{};
    for (int& code : codes) {
        code = word % steps;
        word /= steps;
    }
    // With 3 levels a 5-bit word of 31 gives digits 1 and 1, leaving 3, whose digit 0 plus the
    // remainder 1 times 3 is clamped to min(3, 2) = 2.
    codes[2] = std::min(codes[2] + word * steps, steps - 1);
    return codes;
}

void Dequantize(const std::array<int, 3>& codes, int steps, int scaleFactor, std::size_t firstSlot,
                std::size_t subband, std::array<std::array<float, 32>, 36>& channel)
{
    const float factor = ScaleFactorValue(scaleFactor);
    for (std::size_t i = 0; i < 3; ++i) {
        channel[firstSlot + i][subband] = DequantizeSample(codes[i], steps) * factor;
    }
}

}  // namespace

void DecodeLayerTwo(BitReader& reader, const LayerTwoAllocation& table, int channels, int bound,
                    SubbandFrame& samples)
{
    Allocation steps{};
    Allocation selection{};
    ScaleFactorParts factors{};
    const int subbands = table.subbands;
    // A single-channel frame treats all 32 subbands as below the bound, so each takes the
    // per-channel path; otherwise the bound cannot exceed the coded subbands.
    const int effectiveBound = channels == 1 ? 32 : std::min(bound, subbands);
    ReadBitAllocation(reader, table, channels, effectiveBound, steps);
    ReadScaleFactorSelection(reader, subbands, channels, steps, selection);
    ReadScaleFactors(reader, subbands, channels, steps, selection, factors);

    const auto channelCount = static_cast<std::size_t>(channels);
    // Every slot of both channels is cleared first, so unallocated subbands and the unused channel
    // of a mono frame come out silent.
    for (auto& channel : samples) {
        for (auto& slot : channel) {
            slot.fill(0.0f);
        }
    }
    // Twelve groups of three slots make 36; group g uses scale-factor part g / 4, so slots 0-11
    // take part 0, 12-23 part 1 and 24-35 part 2.
    for (std::size_t granule = 0; granule < 12; ++granule) {
        const std::size_t part = granule / 4;
        const std::size_t firstSlot = granule * 3;
        for (std::size_t subband = 0; subband < static_cast<std::size_t>(subbands); ++subband) {
            if (static_cast<int>(subband) < effectiveBound) {
                for (std::size_t ch = 0; ch < channelCount; ++ch) {
                    const int level = steps[ch][subband];
                    if (level != 0) {
                        Dequantize(ReadSamples(reader, level), level, factors[ch][subband][part], firstSlot,
                                   subband, samples[ch]);
                    }
                }
                continue;
            }
            const int level = steps[0][subband];
            if (level == 0) {
                continue;
            }
            // Shared subbands read their codes once, but each channel scales them with its own
            // factor.
            const std::array<int, 3> codes = ReadSamples(reader, level);
            for (std::size_t ch = 0; ch < channelCount; ++ch) {
                Dequantize(codes, level, factors[ch][subband][part], firstSlot, subband, samples[ch]);
            }
        }
    }
}

}  // namespace velomar::audio::decoder
