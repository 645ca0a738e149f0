/*
 * Builds and parses the subchannel part of raw audio sectors in two forms: a 16-byte P-Q block and
 * a 96-byte block with one symbol per byte. Both carry the frame's Q bytes followed by their CRC
 * from QCrc. WriteRawSector puts the audio first and the subchannel block straight after it.
 * ReadSubchannelBlock recovers the P flag and the Q bytes, then checks the stored CRC against the
 * one its form would carry.
 */
#include "burn/RawBlock.h"

#include <algorithm>

namespace velomar::burn {
namespace {

constexpr std::size_t kPq16Bytes = 16;
constexpr std::size_t kPwBytes = 96;
constexpr std::size_t kQBytesWithCrc = 12;
constexpr std::uint8_t kPBit = 0x80;
constexpr std::uint8_t kQBit = 0x40;

std::array<std::uint8_t, kQBytesWithCrc> QWithCrc(const SubchannelFrame& frame, bool inverted)
{
    std::array<std::uint8_t, kQBytesWithCrc> q{};
    std::copy(frame.q.begin(), frame.q.end(), q.begin());
    // The CRC goes into bytes 10 and 11, high byte first; when inverted, only its low 16 bits are
    // kept.
    const unsigned crc = inverted ? ~QCrc(frame) & 0xFFFFU : QCrc(frame);
    q[10] = static_cast<std::uint8_t>(crc >> 8);
    q[11] = static_cast<std::uint8_t>(crc);
    return q;
}

// The Q CRC of the 16-byte P-Q form goes out uninverted, as cdrdao's raw
// driver sends it; cdrkit inverts it. Drives are believed to compute the CRC
// of this form anew, so either is taken; ours follows cdrdao.
void WritePq16(const SubchannelFrame& frame, std::span<std::uint8_t> out)
{
    std::fill(out.begin(), out.end(), 0);
    const auto q = QWithCrc(frame, false);
    std::copy(q.begin(), q.end(), out.begin());
    // Bytes 12 to 14 stay 0, and the P flag sits in bit 7 of the last byte.
    out[15] = frame.p ? kPBit : 0;
}

// Symbol k carries bit 7 - k % 8 of Q byte k / 8, most significant first.
void WritePw96(const SubchannelFrame& frame, std::span<std::uint8_t> out)
{
    const auto q = QWithCrc(frame, true);
    for (std::size_t symbol = 0; symbol < kPwBytes; ++symbol) {
        const bool qBit = ((static_cast<unsigned>(q[symbol / 8]) >> (7U - symbol % 8U)) & 1U) != 0;
        // Each of the 96 symbols carries the same P flag in bit 7 and one Q bit in bit 6, so the
        // 12 Q bytes fill them exactly.
        out[symbol] = static_cast<std::uint8_t>((frame.p ? kPBit : 0U) | (qBit ? kQBit : 0U));
    }
}

std::uint16_t StoredCrc(const std::array<std::uint8_t, kQBytesWithCrc>& q)
{
    return static_cast<std::uint16_t>(q[10] << 8 | q[11]);
}

}  // namespace

std::size_t SubchannelBytes(SubchannelFormat format)
{
    return format == SubchannelFormat::Pq16 ? kPq16Bytes : kPwBytes;
}

std::size_t RawSectorBytes(SubchannelFormat format)
{
    return kAudioSectorBytes + SubchannelBytes(format);
}

void WriteSubchannel(const SubchannelFrame& frame, SubchannelFormat format, std::span<std::uint8_t> out)
{
    if (format == SubchannelFormat::Pq16) {
        WritePq16(frame, out);
    } else {
        WritePw96(frame, out);
    }
}

void WriteRawSector(std::span<const std::uint8_t, kAudioSectorBytes> audio, const SubchannelFrame& frame,
                    SubchannelFormat format, std::span<std::uint8_t> out)
{
    std::copy(audio.begin(), audio.end(), out.begin());
    // out must hold RawSectorBytes(format) bytes: the audio, then the subchannel block.
    WriteSubchannel(frame, format, out.subspan(kAudioSectorBytes));
}

ReadSubchannel ReadSubchannelBlock(std::span<const std::uint8_t> block, SubchannelFormat format)
{
    ReadSubchannel read;
    // A block too short for its form returns a default-constructed result without reading from it.
    if (block.size() < SubchannelBytes(format)) {
        return read;
    }
    std::array<std::uint8_t, kQBytesWithCrc> q{};
    if (format == SubchannelFormat::Pq16) {
        std::copy_n(block.begin(), kQBytesWithCrc, q.begin());
        read.frame.p = (block[15] & kPBit) != 0;
    } else {
        for (std::size_t symbol = 0; symbol < kPwBytes; ++symbol) {
            if ((block[symbol] & kQBit) != 0) {
                q[symbol / 8] = static_cast<std::uint8_t>(q[symbol / 8] | 0x80U >> symbol % 8);
            }
        }
        // The P flag is taken from the first symbol alone.
        read.frame.p = (block[0] & kPBit) != 0;
    }
    std::copy_n(q.begin(), kQDataBytes, read.frame.q.begin());
    const unsigned expected =
        format == SubchannelFormat::Pq16 ? QCrc(read.frame) : ~QCrc(read.frame) & 0xFFFFU;
    read.crcValid = StoredCrc(q) == expected;
    return read;
}

}  // namespace velomar::burn
