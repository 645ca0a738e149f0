#pragma once
// The Layer III bit reservoir: main data of earlier frames that a frame's
// granules may begin in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "audio/decoder/BitReader.h"

namespace velomar::audio::decoder {

class MainDataReservoir {
public:
    // Main data one frame may bring.
    static constexpr std::size_t kMaxFrameMainData = 8192;
    // Above this many held bytes only what the next frame can reach back to is kept.
    static constexpr std::size_t kTrimThreshold = 6692;
    static constexpr std::size_t kCapacity = kTrimThreshold + kMaxFrameMainData;

    void Reset() { held_ = 0; }

    // Appends a frame's main data (at most kMaxFrameMainData bytes). Returns
    // the byte where the frame's granules begin, main_data_begin bytes before
    // the appended data, or nothing when fewer bytes than that were held.
    std::optional<std::size_t> Append(const std::uint8_t* mainData, std::size_t count,
                                      std::size_t mainDataBegin);

    BitReader Reader() const { return BitReader(bytes_.data(), held_); }

private:
    std::array<std::uint8_t, kCapacity> bytes_{};
    std::size_t held_ = 0;
};

}  // namespace velomar::audio::decoder
