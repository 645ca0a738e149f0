#include "audio/mpeg/MpegStreamWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MpegFixtures.h"
#include "support/TempFolder.h"

namespace velomar::audio::mpeg {
namespace {

struct WalkResult {
    bool started = false;
    std::vector<int> frameLengths;  // with padding
    WalkStep end = WalkStep::Failed;
};

class FrameWalkTest : public ::testing::Test {
protected:
    WalkResult Walk(const std::string& bytes, std::uint32_t watchDog = kDefaultWatchDog,
                    std::uint64_t audioStart = 0)
    {
        const auto path = folder_ / "stream.mp3";
        test::WriteFile(path, bytes);
        WalkResult result;
        auto walk = MpegFrameWalk::Start(OpenForReading(path), audioStart, watchDog);
        if (!walk) {
            return result;
        }
        result.started = true;
        MpegFrame frame;
        while ((result.end = walk->Next(frame)) == WalkStep::Frame) {
            EXPECT_EQ(frame.bytes[0], 0xFF);
            result.frameLengths.push_back(frame.fullLength);
        }
        return result;
    }

    test::TempFolder folder_;
    const std::string frame_ = test::Mpeg1Frame128k();
};

TEST_F(FrameWalkTest, HandsOutEveryWholeFrameAndEndsAtTheEndOfTheFile)
{
    const WalkResult result = Walk(test::Repeat(frame_, 300));
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths, std::vector<int>(300, 417));
}

TEST_F(FrameWalkTest, PaddedFramesAreHandedOutWhole)
{
    const std::string padded = test::Frame(0xFB, 0x92, 0x64, 418);
    const WalkResult result = Walk(test::Repeat(padded + frame_, 50));
    EXPECT_EQ(result.end, WalkStep::End);
    ASSERT_EQ(result.frameLengths.size(), 100U);
    EXPECT_EQ(result.frameLengths[0], 418);
    EXPECT_EQ(result.frameLengths[1], 417);
}

TEST_F(FrameWalkTest, APaddingSlotThatLooksLikeASyncByteIsNotTakenForAFrame)
{
    // MPEG 2.5 Layer III frames, padded, whose slot byte is 0xFF: together
    // with the next header it reads as a valid Layer I header.
    std::string padded = test::Frame(0xE3, 0x82, 0x00, 418);
    padded.back() = '\xFF';
    const WalkResult result = Walk(test::Repeat(padded, 40));
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths, std::vector<int>(40, 418));
}

TEST_F(FrameWalkTest, SkipsDamageShorterThanTheWatchDogAndTrailingTags)
{
    std::string bytes = test::Repeat(frame_, 10) + std::string(100000, '\xFF') + test::Repeat(frame_, 10);
    bytes += "TAG" + std::string(125, 'a');
    const WalkResult result = Walk(bytes);
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths.size(), 20U);
}

TEST_F(FrameWalkTest, MoreDamageThanTheWatchDogFails)
{
    const std::string bytes = test::Repeat(frame_, 10) + std::string(500000, 'x') + test::Repeat(frame_, 10);
    const WalkResult result = Walk(bytes, kDefaultWatchDog);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.end, WalkStep::Failed);
    EXPECT_EQ(result.frameLengths.size(), 10U);

    const WalkResult wider = Walk(bytes, 600000);
    EXPECT_EQ(wider.end, WalkStep::End);
    EXPECT_EQ(wider.frameLengths.size(), 20U);
}

TEST_F(FrameWalkTest, TheFirstFrameMustLieWithinTheWatchDog)
{
    // Bytes that pass for header candidates but hold no valid header keep the
    // search going byte by byte.
    const std::string junk = test::Repeat("\xFF\xF9", 300000);
    EXPECT_FALSE(Walk(junk + test::Repeat(frame_, 3)).started);
    const WalkResult nearby = Walk(junk.substr(0, 4000) + test::Repeat(frame_, 3));
    ASSERT_TRUE(nearby.started);
    EXPECT_EQ(nearby.frameLengths.size(), 3U);
    EXPECT_FALSE(Walk(std::string(2000, 'x')).started) << "no frame at all";
    EXPECT_FALSE(Walk("").started);
}

TEST_F(FrameWalkTest, AFrameCutShortByTheEndOfTheFileIsNotHandedOut)
{
    const WalkResult cutLast = Walk(test::Repeat(frame_, 5) + frame_.substr(0, 300));
    EXPECT_EQ(cutLast.end, WalkStep::End);
    EXPECT_EQ(cutLast.frameLengths.size(), 5U);

    // A file whose only frame is cut holds no audio: no stream starts.
    EXPECT_FALSE(Walk(frame_.substr(0, 300)).started);
}

TEST_F(FrameWalkTest, StartsBehindTheTagAndPastAXingFrame)
{
    std::string xing = frame_;
    xing.replace(36, 4, "Xing");
    // A tag body full of bytes that would otherwise pass for frames.
    const std::string tag = "ID3" + test::Repeat(frame_, 3);
    const WalkResult result = Walk(tag + xing + test::Repeat(frame_, 7), kDefaultWatchDog, tag.size());
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths.size(), 7U);
}

TEST_F(FrameWalkTest, FreeFormatFramesAreMeasuredByTheDistanceBetweenHeaders)
{
    // The last one has no header behind it and is as long as the one before.
    const std::string freeFormat = test::Frame(0xFB, 0x00, 0x64, 600);
    const WalkResult result = Walk(test::Repeat(freeFormat, 5) + "TAG" + std::string(125, 'a'));
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths, std::vector<int>(5, 600));
}

TEST_F(FrameWalkTest, ALastFrameShorterThanTheOneBeforeIsCounted)
{
    const std::string frame160k = test::Frame(0xFB, 0xA0, 0x64, 522);
    const WalkResult result = Walk(test::Repeat(frame160k, 4) + frame_);
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths, (std::vector<int>{522, 522, 522, 522, 417}));
}

TEST_F(FrameWalkTest, TheLongestFramesAreWhole)
{
    // MPEG-1 Layer II, 384 kbit/s at 32 000 Hz: 1 728 bytes, the longest
    // frame the decoder takes.
    const std::string longFrame = test::Frame(0xFD, 0xE8, 0x00, 1728);
    const WalkResult result = Walk(test::Repeat(longFrame, 60));
    EXPECT_EQ(result.end, WalkStep::End);
    EXPECT_EQ(result.frameLengths, std::vector<int>(60, 1728));
    // MPEG 2.5 Layer II (2 880 bytes at 160 kbit/s and 8 000 Hz) has no
    // decoder: however well its frames chain, no stream starts.
    EXPECT_FALSE(Walk(test::Repeat(test::Frame(0xE5, 0xE8, 0x00, 2880), 60)).started);
}

}  // namespace
}  // namespace velomar::audio::mpeg
