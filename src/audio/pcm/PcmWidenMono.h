#pragma once
// Mono to stereo by sending each sample to both channels.
#include <cstddef>
#include <cstdint>
#include <span>

namespace velomar::audio::pcm {

// Writes each sample of `mono` twice (left, right) into `stereo`, as many as
// fit. Returns the frames written.
std::size_t WidenMono(std::span<const std::int16_t> mono, std::span<std::int16_t> stereo);

}  // namespace velomar::audio::pcm
