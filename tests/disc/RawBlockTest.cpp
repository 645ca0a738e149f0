/*
 * Checks how one subchannel frame is laid out in raw sectors: the 16-byte PQ block with an
 * uninverted CRC and P in its last byte, the 96-byte P-W forms with one Q bit per byte and the CRC
 * inverted, reading a block back with its CRC checked, and a sector made of audio followed by
 * subchannel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IndependentCrc.h"
#include "disc/RawBlock.h"

namespace velomar::disc {
namespace {

// Uses the Q bytes of track 1 at LBA 849 from the two-track encoder tests; only P varies.
SubchannelFrame Sample(bool p)
{
    return SubchannelFrame{{0x01, 0x02, 0x01, 0x00, 0x11, 0x24, 0x00, 0x00, 0x13, 0x24}, p};
}

TEST(RawBlock, SectorSizesFollowTheDataBlockType)
{
    // 2352 audio bytes plus 16 or 96 subchannel bytes give 2368 and 2448.
    EXPECT_EQ(RawSectorBytes(SubchannelFormat::Pq16), 2368u);
    EXPECT_EQ(RawSectorBytes(SubchannelFormat::PwRaw), 2448u);
    EXPECT_EQ(RawSectorBytes(SubchannelFormat::PwPacked), 2448u);
    // MMC data block types 1, 2 and 3 are raw sectors with 16-byte PQ, packed P-W and raw P-W.
    EXPECT_EQ(DataBlockType(kSubchannelFormatPreference[0]), 1);
    EXPECT_EQ(DataBlockType(kSubchannelFormatPreference[1]), 3);
    EXPECT_EQ(DataBlockType(kSubchannelFormatPreference[2]), 2);
}

TEST(RawBlock, Pq16HoldsQCrcUninvertedAndPInTheLastByte)
{
    const SubchannelFrame frame = Sample(true);
    const std::uint16_t crc = test::BitwiseCrc16(frame.q);
    // Filled with 0xEE so that any byte the writer skips shows up as a mismatch.
    std::vector<std::uint8_t> out(16, 0xEE);
    WriteSubchannel(frame, SubchannelFormat::Pq16, out);
    const std::vector<std::uint8_t> expected{0x01,
                                             0x02,
                                             0x01,
                                             0x00,
                                             0x11,
                                             0x24,
                                             0x00,
                                             0x00,
                                             0x13,
                                             0x24,
                                             static_cast<std::uint8_t>(crc >> 8),
                                             static_cast<std::uint8_t>(crc),
                                             0x00,
                                             0x00,
                                             0x00,
                                             0x80};
    EXPECT_EQ(out, expected);
    WriteSubchannel(Sample(false), SubchannelFormat::Pq16, out);
    EXPECT_EQ(out[15], 0x00);
}

TEST(RawBlock, Pw96SpreadsQBitsMostSignificantFirstWithTheCrcInverted)
{
    for (const SubchannelFormat format : {SubchannelFormat::PwRaw, SubchannelFormat::PwPacked}) {
        for (const bool p : {false, true}) {
            const SubchannelFrame frame = Sample(p);
            // The stored CRC is the complement of the computed one, appended high byte first,
            // which makes 12 bytes, 96 bits, one for each symbol.
            const std::uint16_t stored = static_cast<std::uint16_t>(~test::BitwiseCrc16(frame.q));
            std::vector<std::uint8_t> q(frame.q.begin(), frame.q.end());
            q.push_back(static_cast<std::uint8_t>(stored >> 8));
            q.push_back(static_cast<std::uint8_t>(stored));
            std::vector<std::uint8_t> out(96, 0xEE);
            WriteSubchannel(frame, format, out);
            for (std::size_t symbol = 0; symbol < 96; ++symbol) {
                // Each symbol carries P in bit 7 and its Q bit in bit 6, with other bits zero;
                // symbol 9 takes bit 0x80 >> 1 = 0x40 of Q byte 1.
                const bool qBit = (q[symbol / 8] & (0x80 >> (symbol % 8))) != 0;
                EXPECT_EQ(out[symbol], (p ? 0x80 : 0x00) | (qBit ? 0x40 : 0x00)) << "symbol " << symbol;
            }
        }
    }
}

TEST(RawBlock, ReadBackFindsTheFrameAndNoticesACorruptBit)
{
    for (const SubchannelFormat format : kSubchannelFormatPreference) {
        std::vector<std::uint8_t> out(SubchannelBytes(format));
        WriteSubchannel(Sample(true), format, out);
        const ReadSubchannel read = ReadSubchannelBlock(out, format);
        EXPECT_TRUE(read.crcValid);
        EXPECT_EQ(read.frame, Sample(true));
        // Flipping 0x40 hits Q byte 3 in the PQ block; in P-W form it hits the Q bit of symbol 30,
        // which is bit 0x02 of Q byte 3.
        out[format == SubchannelFormat::Pq16 ? 3 : 30] ^= 0x40;
        EXPECT_FALSE(ReadSubchannelBlock(out, format).crcValid);
        // A block shorter than the format's size reads as not CRC-valid.
        EXPECT_FALSE(ReadSubchannelBlock(std::span(out).first(8), format).crcValid);
    }
}

TEST(RawBlock, SectorIsTheAudioFollowedByTheSubchannel)
{
    std::array<std::uint8_t, kAudioSectorBytes> audio{};
    for (std::size_t i = 0; i < audio.size(); ++i) {
        // Multiples of 7 make neighbouring audio bytes differ, so a shifted copy would be caught.
        audio[i] = static_cast<std::uint8_t>(i * 7);
    }
    std::vector<std::uint8_t> sector(RawSectorBytes(SubchannelFormat::PwRaw));
    WriteRawSector(audio, Sample(true), SubchannelFormat::PwRaw, sector);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), sector.begin()));
    std::vector<std::uint8_t> subchannel(96);
    WriteSubchannel(Sample(true), SubchannelFormat::PwRaw, subchannel);
    // The subchannel starts right after the 2352 audio bytes and matches a standalone write.
    EXPECT_TRUE(std::equal(subchannel.begin(), subchannel.end(), sector.begin() + 2352));
}

}  // namespace
}  // namespace velomar::disc
