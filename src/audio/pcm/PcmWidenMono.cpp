/*
 * Copies each mono sample into both slots of an interleaved stereo buffer; with 5 mono samples and
 * room for 8, it writes 4 frames.
 */
#include "audio/pcm/PcmWidenMono.h"

#include <algorithm>

namespace velomar::audio::pcm {

std::size_t WidenMono(std::span<const std::int16_t> mono, std::span<std::int16_t> stereo)
{
    const std::size_t frames = std::min(mono.size(), stereo.size() / 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        stereo[2 * frame] = mono[frame];
        stereo[2 * frame + 1] = mono[frame];
    }
    return frames;
}

}  // namespace velomar::audio::pcm
