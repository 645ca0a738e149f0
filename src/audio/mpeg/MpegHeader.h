#pragma once
// MPEG audio frame headers (MPEG-1, MPEG-2 low sampling frequencies and
// MPEG 2.5, Layers I to III): decoding the four header bytes and the length
// of the frame they start.
#include <cstddef>
#include <cstdint>

namespace velomar::audio::mpeg {

struct MpegHeader {
    std::int32_t sync;             // 1 for the 0xFFF sync word, 2 for 0xFFE (MPEG 2.5)
    std::int32_t id;               // 1 = MPEG-1, 0 = MPEG-2 or MPEG 2.5
    std::int32_t layer;            // kLayerI, kLayerII, kLayerIII; 0 is reserved
    std::int32_t protection;       // 0 = a 16-bit CRC follows the header
    std::int32_t bitrateIndex;     // 0 = free format, 15 = invalid
    std::int32_t sampleRateIndex;  // 3 = reserved
    std::int32_t padding;
    std::int32_t private_;
    std::int32_t mode;  // kStereo, kJointStereo, kDualChannel, kSingleChannel
    std::int32_t modeExtension;
    std::int32_t copyright;
    std::int32_t original;
    std::int32_t emphasis;
};

// Layer values as the header codes them.
inline constexpr std::int32_t kLayerI = 3;
inline constexpr std::int32_t kLayerII = 2;
inline constexpr std::int32_t kLayerIII = 1;

// Channel modes.
inline constexpr std::int32_t kStereo = 0;
inline constexpr std::int32_t kJointStereo = 1;
inline constexpr std::int32_t kDualChannel = 2;
inline constexpr std::int32_t kSingleChannel = 3;

// The two version bits read as one value.
inline constexpr int kVersion25 = 0;
inline constexpr int kVersionReserved = 1;
inline constexpr int kVersion2 = 2;
inline constexpr int kVersion1 = 3;

// The most bytes a frame length search may look at (free-format streams).
inline constexpr std::size_t kMaxHeaderScan = 10000;

// True when the two bytes can start a frame: 0xFF, then a byte whose high
// nibble is 0xF or 0xE. Needs two readable bytes.
bool IsHeaderCandidate(const std::uint8_t* bytes);

// Decodes the header at `bytes`, of which `available` bytes may be read
// (capped at kMaxHeaderScan; more than four matter only for free format).
// Returns the frame length in bytes without the padding slot, or 0 when the
// bytes hold no valid frame header.
int ParseFrameHeader(const std::uint8_t* bytes, std::size_t available, MpegHeader& header);

// ParseFrameHeader, and the frame's bit rate in bit/s (0 when the length is 0).
int ParseFrameHeaderWithBitrate(const std::uint8_t* bytes, std::size_t available, MpegHeader& header,
                                int& bitrate);

// kVersion1, kVersion2, kVersion25 or kVersionReserved.
int VersionValue(const MpegHeader& header);

// The sample rate in Hz, 0 for a reserved index or version.
int SampleRate(const MpegHeader& header);

// PCM samples per channel that one frame decodes to: 384 for Layer I, 1152
// for Layer II and for Layer III of MPEG-1, 576 for Layer III of MPEG-2 and
// MPEG 2.5.
int SamplesPerFrame(const MpegHeader& header);

// Bytes of the padding slot when the padding bit is set (4 for Layer I, 1
// otherwise), else 0.
int PaddingBytes(const MpegHeader& header);

// The table bit rate in kbit/s; 0 for free format and invalid indices.
int TableBitrateKbps(const MpegHeader& header);

}  // namespace velomar::audio::mpeg
