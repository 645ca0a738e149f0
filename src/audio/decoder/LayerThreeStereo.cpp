#include "audio/decoder/LayerThreeStereo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace velomar::audio::decoder {
namespace {

constexpr float kInverseSqrt2 = 0.70710678118654752f;

struct IntensityGains {
    float left;
    float right;
};

// MPEG-1: positions 0 to 6 give the ratio tan(position * pi / 12); 7 and
// above carry no position.
const std::array<IntensityGains, 7>& Mpeg1IntensityGains()
{
    static const std::array<IntensityGains, 7> kGains = [] {
        std::array<IntensityGains, 7> gains{};
        for (std::size_t position = 0; position < gains.size(); ++position) {
            const double ratio = std::tan(static_cast<double>(position) * std::numbers::pi / 12.0);
            gains[position] = {static_cast<float>(ratio / (1.0 + ratio)),
                               static_cast<float>(1.0 / (1.0 + ratio))};
        }
        return gains;
    }();
    return kGains;
}

// MPEG-2 and 2.5: powers of 2^-1/4 (or 2^-1/2 with intensity_scale set),
// applied to the left channel for odd positions and the right for even.
IntensityGains LsfIntensityGains(int position, bool intensityScale)
{
    const double base = intensityScale ? std::numbers::sqrt2 / 2.0 : std::pow(2.0, -0.25);
    if (position % 2 == 1) {
        return {static_cast<float>(std::pow(base, (position + 1) / 2)), 1.0f};
    }
    return {1.0f, static_cast<float>(std::pow(base, position / 2))};
}

class BandProcessor {
public:
    BandProcessor(const LayerThreeFormat& format, const GranuleChannel& right, Spectrum& leftLines,
                  Spectrum& rightLines)
        : format_(format),
          intensityScale_((right.scalefacCompress & 1) != 0),
          left_(leftLines),
          right_(rightLines)
    {
    }

    // Lines [from, from + width): intensity stereo with `position` when the
    // band lies in the intensity region and the position is legal, else
    // middle/side when the frame uses it.
    void Process(int from, int width, bool inIntensityRegion, int position, int illegal)
    {
        const auto begin = static_cast<std::size_t>(from);
        const auto end = static_cast<std::size_t>(from + width);
        if (inIntensityRegion && position != illegal && (!format_.mpeg1 || position < 7)) {
            const IntensityGains gains = format_.mpeg1
                                             ? Mpeg1IntensityGains()[static_cast<std::size_t>(position)]
                                             : LsfIntensityGains(position, intensityScale_);
            for (std::size_t line = begin; line < end; ++line) {
                const float value = left_[line];
                left_[line] = value * gains.left;
                right_[line] = value * gains.right;
            }
        } else if (format_.midSide) {
            MidSide(begin, end);
        }
    }

    void MidSide(std::size_t begin, std::size_t end)
    {
        for (std::size_t line = begin; line < end; ++line) {
            const float middle = left_[line];
            const float side = right_[line];
            left_[line] = (middle + side) * kInverseSqrt2;
            right_[line] = (middle - side) * kInverseSqrt2;
        }
    }

private:
    const LayerThreeFormat& format_;
    bool intensityScale_;
    Spectrum& left_;
    Spectrum& right_;
};

bool AnyNonZero(const Spectrum& lines, int from, int to)
{
    return std::any_of(lines.begin() + from, lines.begin() + to, [](float value) { return value != 0.0f; });
}

// Index of the highest non-zero line below `to`, or -1.
int LastNonZero(const Spectrum& lines, int to)
{
    for (int line = to - 1; line >= 0; --line) {
        if (lines[static_cast<std::size_t>(line)] != 0.0f) {
            return line;
        }
    }
    return -1;
}

// Long bands from `firstBand` up to the band holding line `endLine`. The
// last band (21) has no position of its own and takes band 20's.
void ProcessLongBands(BandProcessor& processor, const ScaleFactors& factors, const ScaleFactorBands& bands,
                      int endLine, int lastNonZero)
{
    for (std::size_t band = 0; band < 22 && bands.longStart[band] < endLine; ++band) {
        const int from = bands.longStart[band];
        const int width = std::min(bands.longStart[band + 1], endLine) - from;
        const std::size_t positionBand = std::min<std::size_t>(band, 20);
        const bool inRegion = from > lastNonZero && bands.longStart[positionBand] > lastNonZero;
        processor.Process(from, width, inRegion, factors.longBands[positionBand],
                          factors.longIllegal[positionBand]);
    }
}

// Short bands from `firstBand` on, window by window; band 12 takes band 11's
// position.
void ProcessShortBands(BandProcessor& processor, const ScaleFactors& factors, const ScaleFactorBands& bands,
                       const Spectrum& rightLines, std::size_t firstBand, bool wholeRegionIntensity)
{
    for (std::size_t window = 0; window < 3; ++window) {
        int lastNonZeroBand = wholeRegionIntensity ? -1 : static_cast<int>(firstBand) - 1;
        for (std::size_t band = firstBand; band < 13 && !wholeRegionIntensity; ++band) {
            const int width = bands.shortStart[band + 1] - bands.shortStart[band];
            const int from = bands.shortStart[band] * 3 + static_cast<int>(window) * width;
            if (AnyNonZero(rightLines, from, from + width)) {
                lastNonZeroBand = static_cast<int>(band);
            }
        }
        for (std::size_t band = firstBand; band < 13; ++band) {
            const int width = bands.shortStart[band + 1] - bands.shortStart[band];
            const int from = bands.shortStart[band] * 3 + static_cast<int>(window) * width;
            const std::size_t positionBand = std::min<std::size_t>(band, 11);
            const bool inRegion = static_cast<int>(positionBand) > lastNonZeroBand;
            processor.Process(from, width, inRegion, factors.shortBands[positionBand][window],
                              factors.shortIllegal[positionBand][window]);
        }
    }
}

}  // namespace

void ProcessJointStereo(const LayerThreeFormat& format, const GranuleChannel& right,
                        const ScaleFactors& rightFactors, const ScaleFactorBands& bands, Spectrum& leftLines,
                        Spectrum& rightLines)
{
    BandProcessor processor(format, right, leftLines, rightLines);
    if (!format.intensity) {
        if (format.midSide) {
            processor.MidSide(0, 576);
        }
        return;
    }
    if (!right.ShortBlocks()) {
        ProcessLongBands(processor, rightFactors, bands, 576, LastNonZero(rightLines, 576));
        return;
    }
    if (!right.mixedBlock) {
        ProcessShortBands(processor, rightFactors, bands, rightLines, 0, false);
        return;
    }
    // Mixed blocks: the long part lies in the intensity region only when the
    // whole short part of the right channel is zero.
    const int shortStartLine = bands.shortStart[3] * 3;
    const bool shortPartZero = !AnyNonZero(rightLines, shortStartLine, 576);
    const int longLastNonZero = shortPartZero ? LastNonZero(rightLines, 36) : 575;
    ProcessLongBands(processor, rightFactors, bands, 36, longLastNonZero);
    ProcessShortBands(processor, rightFactors, bands, rightLines, 3, shortPartZero);
}

}  // namespace velomar::audio::decoder
