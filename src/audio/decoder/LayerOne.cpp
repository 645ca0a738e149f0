#include "audio/decoder/LayerOne.h"

#include <cstddef>

namespace velomar::audio::decoder {
namespace {

using PerSubband = std::array<std::array<int, 32>, 2>;

// Allocation 15 is forbidden; it is taken as "no samples" so the rest of
// the frame still lines up with what an encoder could have meant.
int BitsPerSample(std::uint32_t allocation)
{
    // Allocations 1 to 14 give 2 to 15 bits per sample; for example, allocation 3 gives 4 bits.
    return allocation == 0 || allocation == 15 ? 0 : static_cast<int>(allocation) + 1;
}

void ReadBitAllocation(BitReader& reader, int channels, int bound, PerSubband& bits)
{
    for (std::size_t subband = 0; subband < 32; ++subband) {
        if (static_cast<int>(subband) < bound) {
            for (std::size_t ch = 0; ch < static_cast<std::size_t>(channels); ++ch) {
                bits[ch][subband] = BitsPerSample(reader.ReadBits(4));
            }
        } else {
            const int shared = BitsPerSample(reader.ReadBits(4));
            bits[0][subband] = shared;
            bits[1][subband] = shared;
        }
    }
}

void ReadScaleFactors(BitReader& reader, int channels, const PerSubband& bits, PerSubband& scaleFactors)
{
    for (std::size_t subband = 0; subband < 32; ++subband) {
        for (std::size_t ch = 0; ch < static_cast<std::size_t>(channels); ++ch) {
            scaleFactors[ch][subband] = bits[ch][subband] != 0 ? static_cast<int>(reader.ReadBits(6)) : 0;
        }
    }
}

float Dequantize(std::uint32_t code, int bits, int scaleFactor)
{
    // steps is the number of quantization levels less the zero step: 4 bits give 15.
    const int steps = (1 << bits) - 1;
    return DequantizeSample(static_cast<int>(code), steps) * ScaleFactorValue(scaleFactor);
}

void ReadSamples(BitReader& reader, int channels, int bound, const PerSubband& bits,
                 const PerSubband& scaleFactors, std::size_t slot, SubbandFrame& samples)
{
    const auto channelCount = static_cast<std::size_t>(channels);
    for (std::size_t subband = 0; subband < 32; ++subband) {
        if (static_cast<int>(subband) < bound || channels == 1) {
            for (std::size_t ch = 0; ch < channelCount; ++ch) {
                const int width = bits[ch][subband];
                samples[ch][slot][subband] =
                    width != 0 ? Dequantize(reader.ReadBits(width), width, scaleFactors[ch][subband]) : 0.0f;
            }
            continue;
        }
        const int width = bits[0][subband];
        // One code is read and shared. Both channels still get a sample, since ReadScaleFactors
        // read a factor for each channel wherever bits is nonzero.
        const std::uint32_t code = width != 0 ? reader.ReadBits(width) : 0;
        for (std::size_t ch = 0; ch < channelCount; ++ch) {
            samples[ch][slot][subband] =
                width != 0 ? Dequantize(code, width, scaleFactors[ch][subband]) : 0.0f;
        }
    }
}

}  // namespace

void DecodeLayerOne(BitReader& reader, int channels, int bound, SubbandFrame& samples)
{
    PerSubband bits{};
    PerSubband scaleFactors{};
    // With one channel, every subband takes the per-channel path.
    const int effectiveBound = channels == 1 ? 32 : bound;
    ReadBitAllocation(reader, channels, effectiveBound, bits);
    ReadScaleFactors(reader, channels, bits, scaleFactors);
    for (std::size_t slot = 0; slot < 12; ++slot) {
        ReadSamples(reader, channels, effectiveBound, bits, scaleFactors, slot, samples);
    }
}

}  // namespace velomar::audio::decoder
