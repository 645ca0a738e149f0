#pragma once
// The P and Q subchannel of one sector before it is laid out for the
// recorder: the 10 bytes of Q data (mode, position or table of contents) and
// the P flag. The Q CRC is computed from the data where it is written.
#include <array>
#include <cstdint>

namespace velomar::disc {

inline constexpr std::size_t kQDataBytes = 10;

struct SubchannelFrame {
    std::array<std::uint8_t, kQDataBytes> q{};
    bool p = false;

    friend bool operator==(const SubchannelFrame&, const SubchannelFrame&) = default;
};

// The CRC of the Q data as computed, before any inversion.
std::uint16_t QCrc(const SubchannelFrame& frame);

}  // namespace velomar::disc
