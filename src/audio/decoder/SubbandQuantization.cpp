#include "audio/decoder/SubbandQuantization.h"

#include <cmath>
#include <cstddef>

#include "audio/mpeg/MpegHeader.h"

namespace velomar::audio::decoder {

float ScaleFactorValue(int index)
{
    static const std::array<float, 64> kValues = [] {
        std::array<float, 64> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = static_cast<float>(std::pow(2.0, 1.0 - static_cast<double>(i) / 3.0));
        }
        return values;
    }();
    // E.g. index 3 gives 2^0 = 1; the mask keeps any index inside the table.
    return kValues[static_cast<std::size_t>(index & 63)];
}

float DequantizeSample(int code, int steps)
{
    return static_cast<float>(2 * code - steps + 1) / static_cast<float>(steps);
}

int JointStereoBound(int mode, int modeExtension)
{
    // Mode extension 0 to 3 gives bound 4, 8, 12 or 16; other modes give 32.
    return mode == mpeg::kJointStereo ? 4 * (modeExtension + 1) : 32;
}

}  // namespace velomar::audio::decoder
