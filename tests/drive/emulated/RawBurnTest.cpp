// A raw burn: every sector with its subchannel, lead-in to lead-out; the
// tracks are found from the Q subchannel, and the subchannel kept as sent.
#include <gtest/gtest.h>

#include "DriveCommands.h"
#include "disc/IndependentCrc.h"
#include "support/TempFolder.h"

namespace velomar::drive::test {
namespace {

using velomar::test::ReadFile;

// Simulates a raw burn, write type 3, of a two-track audio disc onto an EmulatedDrive. Every
// sector from the lead-in to the end of the lead-out is sent with a subchannel whose Q channel QOf
// builds. The recorder must derive the CUE and TOC from that Q and store only program-area audio
// and subchannel. A separate test checks that a raw stream not starting at the lead-in is refused.
// Track 2's pre-gap starts at 150, its index 1 at 300, and the lead-out at 500.
constexpr std::int32_t kLeadIn = -11634;
constexpr std::int32_t kLeadOutLength = 6750;
constexpr std::int32_t kTrack2Pregap = 150;
constexpr std::int32_t kTrack2Start = 300;
constexpr std::int32_t kEnd = 500;

std::uint8_t Bcd(int value)
{
    // Packs two decimal digits into one byte: 59 gives 0x59.
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// Mode-1 Q of a program-area or lead-out sector (relative time left at 0).
std::array<std::uint8_t, 12> QOf(std::int32_t lba)
{
    // LBA 0-149 is track 1, 150-299 track 2 index 0, 300-499 track 2 index 1, and 500 on the
    // lead-out (AAh) with index 1.
    const int track = lba >= kEnd ? 0xAA : lba >= kTrack2Pregap ? 2 : 1;
    const int index = lba >= kEnd ? 1 : (lba >= kTrack2Pregap && lba < kTrack2Start) ? 0 : 1;
    // Absolute time counts the 150-sector pre-gap: LBA 500 is 650 frames, 00:08:50.
    const int absolute = lba + 150;
    std::array<std::uint8_t, 12> q{0x01,
                                   track == 0xAA ? std::uint8_t{0xAA} : Bcd(track),
                                   Bcd(index),
                                   0,
                                   0,
                                   0,
                                   0,
                                   Bcd(absolute / 4500),
                                   Bcd(absolute / 75 % 60),
                                   Bcd(absolute % 75)};
    // The CRC covers the first 10 bytes and is stored big-endian in bytes 10-11.
    const std::uint16_t crc = disc::test::BitwiseCrc16(std::span<const std::uint8_t>(q.data(), 10));
    q[10] = static_cast<std::uint8_t>(crc >> 8);
    q[11] = static_cast<std::uint8_t>(crc);
    return q;
}

Bytes SubchannelOf(std::int32_t lba, std::size_t size)
{
    Bytes sub(size);
    if (lba < 0) {
        return sub;  // lead-in and first pre-gap: what they carry is not kept
    }
    std::array<std::uint8_t, 12> q = QOf(lba);
    // The 16-byte form is the 12 Q bytes followed by four zero bytes.
    if (size == 16) {
        std::copy(q.begin(), q.end(), sub.begin());
        return sub;
    }
    // The 96-byte form carries the CRC inverted and gives each Q bit its own byte at bit 6 (0x40),
    // most significant bit first; the other channels stay zero.
    q[10] = static_cast<std::uint8_t>(~q[10]);
    q[11] = static_cast<std::uint8_t>(~q[11]);
    for (std::size_t bit = 0; bit < 96; ++bit) {
        sub[bit] = static_cast<std::uint8_t>(((q[bit / 8] >> (7 - bit % 8)) & 1) << 6);
    }
    return sub;
}

struct RawForm {
    std::uint8_t blockType;
    std::size_t subchannelBytes;
};

class RawBurn : public ::testing::TestWithParam<RawForm> {
protected:
    velomar::test::TempFolder temp_;
    EmulatedDrive drive_{temp_ / "images"};
};

TEST_P(RawBurn, TracksComeFromTheQSubchannelAndTheSubchannelIsKept)
{
    const RawForm form = GetParam();
    ASSERT_TRUE(SetWriteParameters(drive_, 3, form.blockType, false));
    std::string expectedBin;
    std::string expectedSub;
    const std::int32_t last = kEnd + kLeadOutLength;
    for (std::int32_t lba = kLeadIn; lba < last;) {
        // Chunks of 25 sectors; the stream from -11634 to 7250 is 18884 sectors, so the last chunk
        // holds 9.
        const auto count = static_cast<std::uint16_t>(std::min(25, last - lba));
        Bytes data;
        for (std::int32_t sector = lba; sector < lba + count; ++sector) {
            const Bytes audio = sector >= 0 && sector < kEnd ? PatternSector(sector) : Bytes(2352);
            const Bytes sub = SubchannelOf(sector, form.subchannelBytes);
            data.insert(data.end(), audio.begin(), audio.end());
            data.insert(data.end(), sub.begin(), sub.end());
            if (sector >= 0 && sector < kEnd) {
                expectedBin.append(audio.begin(), audio.end());
                expectedSub.append(sub.begin(), sub.end());
            }
        }
        ASSERT_TRUE(SendOut(drive_, Write10(lba, count), data).Good()) << lba;
        lba += count;
    }
    // SYNCHRONIZE CACHE (35h) ends the burn; the image is checked only after it.
    ASSERT_TRUE(Send(drive_, Cdb({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0})).Good());

    const auto image = drive_.LastImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->bin, temp_ / "images" / "Audio CD.bin");
    EXPECT_TRUE(image->cdText.empty());
    EXPECT_TRUE(ReadFile(image->bin) == expectedBin);
    EXPECT_TRUE(ReadFile(image->subchannel) == expectedSub);
    EXPECT_EQ(ReadFile(image->cue),
              "FILE \"Audio CD.bin\" BINARY\n"
              "  TRACK 01 AUDIO\n"
              "    INDEX 01 00:00:00\n"
              "  TRACK 02 AUDIO\n"
              "    INDEX 00 00:02:00\n"
              "    INDEX 01 00:04:00\n");
    Bytes toc(804);
    ASSERT_TRUE(SendIn(drive_, ReadToc(false), toc).Good());
    EXPECT_EQ(toc[3], 2);
    // Only the low byte of track 2's LBA is checked: 300 % 256 = 44.
    EXPECT_EQ(toc[4 + 8 + 7], kTrack2Start % 256);
    EXPECT_EQ(toc[4 + 16 + 2], 0xAA);
    EXPECT_EQ(toc[4 + 16 + 6] * 256 + toc[4 + 16 + 7], kEnd);
}

INSTANTIATE_TEST_SUITE_P(SubchannelForms, RawBurn,
                         ::testing::Values(RawForm{1, 16}, RawForm{2, 96}, RawForm{3, 96}),
                         [](const ::testing::TestParamInfo<RawForm>& param) {
                             return "BlockType" + std::to_string(param.param.blockType);
                         });

TEST(RawBurnStart, FirstWriteMustBeAtTheStartOfTheLeadIn)
{
    velomar::test::TempFolder temp;
    EmulatedDrive drive(temp / "images");
    ASSERT_TRUE(SetWriteParameters(drive, 3, 1, false));
    // 2368 bytes is one sector with a 16-byte subchannel; starting at -150 is refused with
    // 21h/02h, invalid address for write.
    const transport::ScsiResult result = SendOut(drive, Write10(-150, 1), Bytes(2368));
    EXPECT_EQ(result.sense.Code(), 0x21);
    EXPECT_EQ(result.sense.Qualifier(), 0x02);
    EXPECT_TRUE(SendOut(drive, Write10(kLeadIn, 1), Bytes(2368)).Good());
}

}  // namespace
}  // namespace velomar::drive::test
