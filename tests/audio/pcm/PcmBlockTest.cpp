#include "audio/pcm/PcmBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/pcm/PcmWidenMono.h"

namespace velomar::audio::pcm {
namespace {

TEST(PcmBlock, AudioBlockIsOneSilentCdSecond)
{
    for (const PcmBlockType type : {PcmBlockType::Audio, PcmBlockType::LastOfTrack}) {
        const auto block = MakeAudioBlock(type);
        EXPECT_EQ(block->type, type);
        EXPECT_EQ(block->dataLength, 176400u);
        EXPECT_EQ(block->Bytes().size(), 176400u);
        EXPECT_TRUE(
            std::all_of(block->samples.begin(), block->samples.end(), [](std::int16_t s) { return s == 0; }));
    }
}

TEST(PcmBlock, EndOfJobBlockCarriesNoAudio)
{
    const auto block = MakeEndOfJobBlock();
    EXPECT_EQ(block->type, PcmBlockType::EndOfJob);
    EXPECT_EQ(block->dataLength, 0u);
}

// The writer sends the bytes as they lie: left before right, low byte first.
TEST(PcmBlock, BytesAreLittleEndianLeftFirst)
{
    auto block = MakeAudioBlock(PcmBlockType::Audio);
    block->samples[0] = 0x1234;
    block->samples[1] = -2;
    const auto bytes = block->Bytes();
    EXPECT_EQ(bytes[0], std::byte{0x34});
    EXPECT_EQ(bytes[1], std::byte{0x12});
    EXPECT_EQ(bytes[2], std::byte{0xFE});
    EXPECT_EQ(bytes[3], std::byte{0xFF});
}

TEST(WidenMono, SendsEachSampleToBothChannels)
{
    const std::vector<std::int16_t> mono = {1, -32768, 32767, 0, 42};
    std::vector<std::int16_t> stereo(10, 99);
    EXPECT_EQ(WidenMono(mono, stereo), 5u);
    EXPECT_EQ(stereo, (std::vector<std::int16_t>{1, 1, -32768, -32768, 32767, 32767, 0, 0, 42, 42}));
}

TEST(WidenMono, WritesOnlyWhatFits)
{
    const std::vector<std::int16_t> mono = {5, 6, 7};
    std::vector<std::int16_t> stereo(5, 99);
    EXPECT_EQ(WidenMono(mono, stereo), 2u);
    EXPECT_EQ(stereo, (std::vector<std::int16_t>{5, 5, 6, 6, 99}));
}

}  // namespace
}  // namespace velomar::audio::pcm
