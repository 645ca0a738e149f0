// Which bytes count as an MPEG stream: a first frame is taken only when
// the frames behind it agree, so random bytes named .mp3 are refused, and a
// file of one or two frames counts only when those frames are all it holds.
#include "audio/mpeg/MpegStreamLock.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "MpegFixtures.h"
#include "audio/mpeg/MpegStreamMeasure.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "support/TempFolder.h"

namespace velomar::audio::mpeg {
namespace {

std::string RandomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Counts the decoded frames.
class FrameCounter final : public MpegPcmReceiver {
public:
    bool Begin(const MpegSourceFormat&) override { return true; }
    bool Receive(std::span<const std::int16_t>) override
    {
        ++frames;
        return true;
    }
    int frames = 0;
};

class StreamLockTest : public ::testing::Test {
protected:
    // The frames measured, or -1 when the file is refused.
    std::int64_t Frames(const std::string& bytes)
    {
        test::WriteFile(path_, bytes);
        MpegMeasurement measured;
        error_.clear();
        if (!MeasureMpegFile(path_, kDefaultWatchDog, measured, error_)) {
            return -1;
        }
        return measured.frames;
    }

    // What the burn's decoding loop makes of the file: frames, or -1.
    int DecodedFrames()
    {
        FrameCounter counter;
        const platform::Event stop;
        return DecodeMpegFile(path_, kDefaultWatchDog, stop, counter) == MpegDecodeEnd::Ended ? counter.frames
                                                                                               : -1;
    }

    test::TempFolder folder_;
    std::filesystem::path path_ = folder_ / "stream.mp3";
    std::string error_;
    const std::string frame_ = test::Mpeg1Frame128k();
};

TEST_F(StreamLockTest, RandomBytesNamedMp3AreNoStream)
{
    // Ten megabytes hold thousands of header candidates that parse.
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Frames(RandomBytes(10 * 1024 * 1024, seed)), -1);
        EXPECT_EQ(error_, "The file " + path_.string() + " holds no MPEG audio: no 3 frame headers in a row agree.");
        EXPECT_EQ(DecodedFrames(), -1);
    }
}

struct ShortCase {
    const char* name;
    std::string bytes;
    std::int64_t frames;  // -1: refused
};

TEST_F(StreamLockTest, AFileOfOneOrTwoFramesCountsOnlyWhenTheyAreAllItHolds)
{
    const std::string tag = "TAG" + std::string(125, 'x');
    const std::vector<ShortCase> cases{
        {"one frame", frame_, 1},
        {"two frames", frame_ + frame_, 2},
        {"one frame and an ID3v1 tag", frame_ + tag, 1},
        {"one frame and an APE tag", frame_ + "APETAGEX" + std::string(40, '\0'), 1},
        {"two frames, the second cut short", frame_ + frame_.substr(0, 200), 1},
        {"one frame and junk", frame_ + std::string(100, 'j'), -1},
        {"a false sync before two frames", std::string("\xFF\xFB\x90\x00", 4) + std::string(60, 'j') + frame_ + frame_,
         -1},
        {"a false sync before three frames", std::string("\xFF\xFB\x90\x00", 4) + std::string(60, 'j') +
                                                 test::Repeat(frame_, 3),
         3},
        {"a header alone", frame_.substr(0, 4), -1},
        // MPEG 2.5 has no Layer I: however well such frames chain, nothing decodes them.
        {"MPEG 2.5 Layer I frames", test::Repeat(test::Frame(0xE7, 0x10, 0x00, 136), 20), -1},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frames(c.bytes), c.frames) << error_;
        EXPECT_EQ(DecodedFrames(), c.frames) << "the burn decodes what the measure counts";
    }
}

// Every stream of the test data that mpg123 decodes to sound still loads,
// and so do the conformance streams of a single frame (mpg123 plays none of
// them, taking one frame for too little to lock on; every byte of such a
// file is its frame, so it is one) and the short files that close with tags.
TEST_F(StreamLockTest, EveryRealStreamOfTheTestDataStillLoads)
{
    if (!test::HaveTool("mpg123")) {
        FAIL() << "mpg123 is not installed (scripts/install-deps.sh installs it)";
    }
    const std::set<std::string> wholeFrameFiles{
        "ILL2_center2.bit", "ILL2_mono.bit", "ILL2_dual.bit", "l3-compl-cut.mp3", "l3-nonstandard-id3v1.bit",
        "l3-nonstandard-apetag.bit", "l3-nonstandard-id3v1-apetag.bit", "l3-nonstandard-id3v2.bit"};
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(test::TestData() / "mpeg")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".bit" && entry.path().extension() != ".mp3") {
            continue;
        }
        std::filesystem::copy_file(entry.path(), path_, std::filesystem::copy_options::overwrite_existing);
        const auto reference = test::ReferenceSamples(path_);
        if (!wholeFrameFiles.contains(name) && (!reference || *reference == 0)) {
            continue;
        }
        SCOPED_TRACE(name);
        MpegMeasurement measured;
        std::string error;
        EXPECT_TRUE(MeasureMpegFile(path_, kDefaultWatchDog, measured, error)) << error;
        EXPECT_GT(measured.frames, 0);
        EXPECT_EQ(DecodedFrames(), measured.frames);
        ++loaded;
    }
    EXPECT_GE(loaded, 40);
}

TEST_F(StreamLockTest, FilesWithoutAudioFramesAreRefused)
{
    for (const char* name : {"l3-nonstandard-small.bit", "l3-nonstandard-id3v2-only.bit",
                             "l3-nonstandard-vbrtag-only.bit", "ILL2_overalloc2.bit"}) {
        SCOPED_TRACE(name);
        MpegMeasurement measured;
        std::string error;
        EXPECT_FALSE(MeasureMpegFile(test::TestData() / "mpeg" / name, kDefaultWatchDog, measured, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velomar::audio::mpeg
