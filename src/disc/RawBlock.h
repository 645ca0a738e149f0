#pragma once
// Raw-mode sectors: 2352 bytes of audio followed by the sector's subchannel
// in the form the recorder accepted as its data block type.
#include <array>
#include <cstdint>
#include <span>

#include "disc/CdGeometry.h"
#include "disc/SubchannelFrame.h"

namespace velomar::disc {


// The values are the data block types of the write parameters page.
enum class SubchannelFormat : std::uint8_t {
    Pq16 = 1,      // Q data, Q CRC as computed, P in the last byte
    PwPacked = 2,  // one byte per symbol, Q CRC inverted
    PwRaw = 3,     // one byte per symbol, Q CRC inverted
};

// The order in which the raw-mode writer offers the formats to a recorder.
inline constexpr std::array<SubchannelFormat, 3> kSubchannelFormatPreference{
    SubchannelFormat::Pq16, SubchannelFormat::PwRaw, SubchannelFormat::PwPacked};

constexpr std::uint8_t DataBlockType(SubchannelFormat format)
{
    return static_cast<std::uint8_t>(format);
}
std::size_t SubchannelBytes(SubchannelFormat format);
std::size_t RawSectorBytes(SubchannelFormat format);

// Lays out the frame in `out`, which holds exactly SubchannelBytes(format).
void WriteSubchannel(const SubchannelFrame& frame, SubchannelFormat format, std::span<std::uint8_t> out);

// Audio and subchannel of one sector; `out` holds exactly RawSectorBytes(format).
void WriteRawSector(std::span<const std::uint8_t, kAudioSectorBytes> audio, const SubchannelFrame& frame,
                    SubchannelFormat format, std::span<std::uint8_t> out);

// Reads a laid-out subchannel back, for checking what a writer received.
struct ReadSubchannel {
    SubchannelFrame frame;
    bool crcValid = false;
};
ReadSubchannel ReadSubchannelBlock(std::span<const std::uint8_t> block, SubchannelFormat format);

}  // namespace velomar::disc
