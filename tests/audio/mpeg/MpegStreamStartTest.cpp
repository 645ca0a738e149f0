/*
 * Tests how the start of an MPEG audio stream is found. IsXingFrame is fed in-memory frames with a
 * "Xing" or "Info" tag written at several offsets, and it must accept the tag only at the offset
 * right after the side information for the frame's version and channel mode. LocateFirstFrame is
 * run on a real file written to a temporary folder, and where it leaves the file's position is
 * read back with ftell. That covers leading junk, a tagged first frame, frames near a scan
 * window's edge and files shorter than a window.
 */
#include "audio/mpeg/MpegStreamStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MpegFixtures.h"
#include "audio/mpeg/MpegStreamBuffer.h"
#include "support/TempFolder.h"

namespace velomar::audio::mpeg {
namespace {

// Views the string's characters as unsigned bytes without copying, so the pointer is only good
// while the string lives unchanged.
const std::uint8_t* Bytes(const std::string& text)
{
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The frame is taken by value, so the caller's copy keeps no tag. Replacing four characters with
// four keeps the length, and an offset past the end throws std::out_of_range.
std::string WithXingAt(std::string frame, std::size_t offset)
{
    frame.replace(offset, 4, "Xing");
    return frame;
}

struct XingCase {
    const char* name;
    std::uint8_t b1, b3;  // version bits and channel mode
    std::size_t tagOffset;
};

class XingTest : public ::testing::TestWithParam<XingCase> {};

TEST_P(XingTest, TagIsFoundBehindTheSideInformationOnly)
{
    const XingCase& c = GetParam();
    const std::string plain = test::Frame(c.b1, 0x90, c.b3, 400);
    // Every case tries all three offsets, so the tag must be accepted at its own offset and
    // rejected at the other two.
    for (const std::size_t offset : {std::size_t{13}, std::size_t{21}, std::size_t{36}}) {
        const std::string frame = WithXingAt(plain, offset);
        EXPECT_EQ(IsXingFrame(Bytes(frame), frame.size()), offset == c.tagOffset) << "offset " << offset;
    }
    const std::string tagged = WithXingAt(plain, c.tagOffset);
    // With c.tagOffset + 3 readable bytes the tag's last byte lies outside, e.g. 39 bytes for a
    // tag that spans offsets 36 to 39.
    EXPECT_FALSE(IsXingFrame(Bytes(tagged), c.tagOffset + 3)) << "tag beyond the readable bytes";
    EXPECT_FALSE(IsXingFrame(Bytes(plain), plain.size()));
    // LAME's name for the same frame in a constant bit rate file.
    for (const std::size_t offset : {std::size_t{13}, std::size_t{21}, std::size_t{36}}) {
        std::string info = plain;
        info.replace(offset, 4, "Info");
        EXPECT_EQ(IsXingFrame(Bytes(info), info.size()), offset == c.tagOffset) << "Info at offset " << offset;
    }
}

// The name generator turns each case's name into the test's suffix, so a failure reads as
// .../Mpeg1Stereo rather than /0.
INSTANTIATE_TEST_SUITE_P(SideInformationSizes, XingTest,
                         ::testing::Values(XingCase{"Mpeg1Stereo", 0xFB, 0x00, 36},
                                           XingCase{"Mpeg1SingleChannel", 0xFB, 0xC0, 21},
                                           XingCase{"Mpeg2Stereo", 0xF3, 0x40, 21},
                                           XingCase{"Mpeg2SingleChannel", 0xF3, 0xC0, 13},
                                           XingCase{"Mpeg25SingleChannel", 0xE3, 0xC0, 13}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class LocateFirstFrameTest : public ::testing::Test {
protected:
    // Where LocateFirstFrame leaves a file holding `bytes`, started at `from`.
    long Locate(const std::string& bytes, long from = 0)
    {
        // Every call rewrites the same file in the fixture's folder, so several Locate calls in
        // one test do not interfere.
        const auto path = folder_ / "stream.mp3";
        test::WriteFile(path, bytes);
        FileHandle file = OpenForReading(path);
        EXPECT_TRUE(file);
        // Seeking first is like a caller already partway into the file; the position
        // LocateFirstFrame leaves is still measured from the file's start.
        EXPECT_EQ(std::fseek(file.get(), from, SEEK_SET), 0);
        // As ScansAFileShorterThanAWindow shows, a file with no frame still yields true here, with
        // the position at the file's end.
        EXPECT_TRUE(LocateFirstFrame(file.get()));
        return std::ftell(file.get());
    }

    test::TempFolder folder_;
    const std::string frame_ = test::Mpeg1Frame128k();
};

TEST_F(LocateFirstFrameTest, SkipsBytesThatCannotStartAFrame)
{
    // 5000 junk bytes span more than three 1 441-byte windows, so the scan must carry on across
    // several windows.
    EXPECT_EQ(Locate(std::string(5000, 'x') + test::Repeat(frame_, 4)), 5000);
    EXPECT_EQ(Locate(test::Repeat(frame_, 4)), 0);
    // Starting at 10 still reports the absolute offset 100 of the first frame.
    EXPECT_EQ(Locate(std::string(100, 'x') + test::Repeat(frame_, 4), 10), 100);
}

TEST_F(LocateFirstFrameTest, PassesOverAXingFrame)
{
    const std::string xing = WithXingAt(frame_, 36);
    // 417 is the length of the tagged frame, so the position lands on the first plain frame behind
    // it.
    EXPECT_EQ(Locate(xing + test::Repeat(frame_, 4)), 417);
    EXPECT_EQ(Locate(std::string(1200, 'x') + xing + test::Repeat(frame_, 4)), 1200 + 417);
}

TEST_F(LocateFirstFrameTest, FindsAFrameNearTheEndOfAScanWindow)
{
    // Windows are 1 441 bytes; a frame starting in the last forty bytes of
    // one is still found, not passed over for the next.
    for (const long start : {1399L, 1400L, 1420L, 1439L, 1440L}) {
        // The first window covers offsets 0 to 1440, so a start of 1440 puts the header's first
        // byte on the window's last byte and the rest in the next window.
        EXPECT_EQ(Locate(std::string(static_cast<std::size_t>(start), 'x') + test::Repeat(frame_, 4)), start);
    }
}

TEST_F(LocateFirstFrameTest, ScansAFileShorterThanAWindow)
{
    // Only 200 bytes of a frame follow the junk, yet its start is reported, though the file ends
    // before the frame does.
    EXPECT_EQ(Locate(std::string(10, 'x') + frame_.substr(0, 200)), 10);
    EXPECT_EQ(Locate(std::string(300, 'x')), 300) << "no candidate: the end of the file";
}

}  // namespace
}  // namespace velomar::audio::mpeg
