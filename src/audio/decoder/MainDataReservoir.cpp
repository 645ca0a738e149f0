/*
 * Main data of successive frames is appended to one buffer; once it holds more than kTrimThreshold
 * bytes, Append first moves the last main_data_begin bytes to the front, keeping only what this
 * frame reaches back to.
 */
#include "audio/decoder/MainDataReservoir.h"

#include <algorithm>
#include <cstring>

namespace velomar::audio::decoder {

std::optional<std::size_t> MainDataReservoir::Append(const std::uint8_t* mainData, std::size_t count,
                                                     std::size_t mainDataBegin)
{
    if (held_ > kTrimThreshold) {
        const std::size_t keep = std::min(mainDataBegin, held_);
        std::memmove(bytes_.data(), bytes_.data() + (held_ - keep), keep);
        held_ = keep;
    }
    const std::size_t heldBefore = held_;
    const std::size_t appended = std::min(count, kMaxFrameMainData);
    std::memcpy(bytes_.data() + held_, mainData, appended);
    held_ += appended;
    if (mainDataBegin > heldBefore) {
        return std::nullopt;
    }
    // E.g. 500 bytes held and main_data_begin 200 put the granules at byte 300.
    return heldBefore - mainDataBegin;
}

}  // namespace velomar::audio::decoder
