#include "audio/pcm/PcmBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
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

// Freed blocks are kept for the next ones: a block made from a kept one is
// as silent and as typed as a fresh one, whatever the old one held, from a
// producer and a writer passing blocks on two threads.
TEST(PcmBlock, BlocksMadeAfterOthersWereFreedStartSilent)
{
    std::vector<std::unique_ptr<PcmBlock>> used;
    for (int i = 0; i < 20; ++i) {
        auto block = MakeAudioBlock(PcmBlockType::LastOfTrack);
        std::fill(block->samples.begin(), block->samples.end(), std::int16_t{0x5555});
        block->dataLength = 4;
        used.push_back(std::move(block));
    }
    std::thread writer([&] { used.clear(); });
    writer.join();
    for (int i = 0; i < 20; ++i) {
        const auto block = i % 2 == 0 ? MakeAudioBlock(PcmBlockType::Audio) : MakeEndOfJobBlock();
        EXPECT_EQ(block->dataLength, i % 2 == 0 ? PcmBlock::kBytes : 0u);
        EXPECT_TRUE(std::all_of(block->samples.begin(), block->samples.end(),
                                [](std::int16_t s) { return s == 0; }))
            << i;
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
