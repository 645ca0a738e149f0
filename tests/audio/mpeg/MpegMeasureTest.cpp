/*
 * Checks how whole MPEG files are measured: frame count, exact CD-audio bytes, sample rate,
 * channel layout and the format text shown to the user. It also checks the error texts of
 * MeasureMpegFile and the sector rounding of MeasureExact. Encoded files come from sox and lame,
 * and reference sample counts from mpg123 or soxi. These tests fail, not skip, when those tools
 * are missing. The MeasureTest fixture writes bytes to one file in a temporary folder and keeps
 * the last error, so each MeasureBytes call replaces the file the previous call wrote.
 */
#include "audio/mpeg/MpegStreamMeasure.h"
#include "audio/producer/MpegExactMeasure.h"

#include <gtest/gtest.h>

#include "tags/Id3TrackTexts.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "MpegFixtures.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "support/TempFolder.h"

namespace velomar::audio::mpeg {
namespace {

// What a measurement must give for `samples` samples per channel at `rate`.
std::int64_t ExpectedCdBytes(std::int64_t samples, int rate)
{
    // CD audio is 4 bytes per stereo sample, scaled to 44 100 Hz and rounded half up. For example,
    // 3 s at 32 000 Hz is 96 000 samples → 384 000 × 1.378125 = 529 200 bytes.
    return static_cast<std::int64_t>(static_cast<double>(samples * 4) * (44100.0 / rate) + 0.5);
}

std::string InfoText(const std::string& versionAndLayer, const std::string& bitrateLine, std::int64_t frames,
                     int rate, const std::string& mode)
{
    // Builds the expected format text: version and layer, then the bit-rate line, frame count,
    // rate and mode, separated by the newlines and tabs the measure emits.
    return versionAndLayer + "\n" + bitrateLine + std::to_string(frames) + "frames\n" + std::to_string(rate) +
           "Hz\t\t" + mode;
}

class MeasureTest : public ::testing::Test {
protected:
    MpegMeasurement Measure(const std::filesystem::path& path, bool expectSuccess = true)
    {
        MpegMeasurement measured;
        std::string error;
        // The error is printed when the outcome differs from the expected one, and it is kept in
        // lastError_ for tests that check failure texts.
        EXPECT_EQ(MeasureMpegFile(path, kDefaultWatchDog, measured, error), expectSuccess) << error;
        lastError_ = error;
        return measured;
    }

    MpegMeasurement MeasureBytes(const std::string& bytes, bool expectSuccess = true)
    {
        // A fixed name, so each call overwrites the stream written before it.
        const auto path = folder_ / "stream.mp3";
        test::WriteFile(path, bytes);
        return Measure(path, expectSuccess);
    }

    test::TempFolder folder_;
    std::string lastError_;
    const std::string frame_ = test::Mpeg1Frame128k();
};

// One file encoded by lame, with the options used and the format text parts it must produce.
struct EncodedCase {
    const char* name;
    int rate;
    int channels;
    const char* lameOptions;
    const char* versionAndLayer;
    const char* bitrateLine;  // empty for variable bit rate
    const char* mode;
    int samplesPerFrame;
};

class EncodedFileTest : public MeasureTest, public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedFileTest, CountsTheFramesAReferenceDecoderDecodes)
{
    const EncodedCase& c = GetParam();
    const auto mp3 = test::EncodeSine(folder_.Path(), "tone", c.rate, c.channels, 3.0, c.lameOptions);
    // An empty path means the encoder tools are missing; the test fails instead of skipping.
    if (mp3.empty()) {
        FAIL() << "sox or lame is not installed (scripts/install-deps.sh installs it)";
    }
    const auto samples = test::ReferenceSamples(mp3);
    if (!samples) {
        FAIL() << "mpg123 or soxi is not installed (scripts/install-deps.sh installs it)";
    }
    const MpegMeasurement measured = Measure(mp3);
    // Frames times samples per frame must equal the reference decoder's sample count. Cases whose
    // options lack -t carry a Xing or Info frame, which must therefore not be counted as audio.
    EXPECT_EQ(measured.frames * c.samplesPerFrame, *samples);
    if (std::string(c.lameOptions).find("--tt Title") != std::string::npos) {
        EXPECT_EQ(tags::ReadId3TrackTexts(mp3).title, "Title") << "the tag lame wrote reads back";
    }
    // The exact byte count must agree with the reference sample count, not just with the frame
    // count.
    EXPECT_EQ(measured.exactBytes, ExpectedCdBytes(*samples, c.rate));
    EXPECT_EQ(measured.sampleRate, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(measured.stereo, c.channels == 2);
    // With a variable bit rate only the "VBR " head and the tail after the average are checked,
    // since the average depends on the encoder.
    if (std::string(c.bitrateLine).empty()) {
        const std::string head = std::string(c.versionAndLayer) + "\nVBR ";
        EXPECT_EQ(measured.formatText.substr(0, head.size()), head) << measured.formatText;
        const std::string tail = "kbit\t" + std::to_string(measured.frames) + "frames\n" +
                                 std::to_string(c.rate) + "Hz\t\t" + c.mode;
        EXPECT_NE(measured.formatText.find(tail), std::string::npos) << measured.formatText;
    } else {
        EXPECT_EQ(measured.formatText,
                  InfoText(c.versionAndLayer, c.bitrateLine, measured.frames, c.rate, c.mode));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lame, EncodedFileTest,
    ::testing::Values(EncodedCase{"Cbr128JointStereo", 44100, 2, "-t -b 128 -m j", "Version 1\tLayer III",
                                  "128kbit\t\t", "Joint stereo", 1152},
                      EncodedCase{"Cbr160Stereo32k", 32000, 2, "-t -b 160 -m s", "Version 1\tLayer III",
                                  "160kbit\t\t", "stereo", 1152},
                      EncodedCase{"VbrWithXingFrame", 44100, 2, "-V 2 -m j", "Version 1\tLayer III", "",
                                  "Joint stereo", 1152},
                      EncodedCase{"CbrWithInfoFrame", 44100, 2, "-b 128 -m j", "Version 1\tLayer III",
                                  "128kbit\t\t", "Joint stereo", 1152},
                      EncodedCase{"Mono22050", 22050, 1, "-t -b 64 -m m", "Version 2\tLayer III",
                                  "64kbit\t\t", "Single channel", 576},
                      EncodedCase{"Mpeg2Stereo24000", 24000, 2, "-t -b 96 -m s", "Version 2\tLayer III",
                                  "96kbit\t\t", "stereo", 576},
                      EncodedCase{"Mpeg25Mono8000", 8000, 1, "-t -b 16 -m m", "Version 2.5\tLayer III",
                                  "16kbit\t\t", "Single channel", 576},
                      EncodedCase{"Id3v2TagAtTheHead", 44100, 2,
                                  "-t -b 128 --id3v2-only --tt Title --ta Artist", "Version 1\tLayer III",
                                  "128kbit\t\t", "Joint stereo", 1152},
                      EncodedCase{"Id3v1TagAtTheEnd", 44100, 2,
                                  "-t -b 128 --id3v1-only --tt Title --ta Artist", "Version 1\tLayer III",
                                  "128kbit\t\t", "Joint stereo", 1152},
                      EncodedCase{"BothTagsAndAXingFrame", 44100, 2, "-V 4 --add-id3v2 --tt Title --tl Album",
                                  "Version 1\tLayer III", "", "Joint stereo", 1152}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A stored conformance stream, with the version and layer text and rate it must measure to.
struct ConformanceCase {
    const char* file;
    const char* versionAndLayer;
    int rate;
    int samplesPerFrame;
};

class ConformanceStreamTest : public MeasureTest, public ::testing::WithParamInterface<ConformanceCase> {};

TEST_P(ConformanceStreamTest, MeasuresEveryLayerWithItsOwnSamplesPerFrame)
{
    const ConformanceCase& c = GetParam();
    const auto stream = test::TestData() / "mpeg" / c.file;
    ASSERT_TRUE(std::filesystem::is_regular_file(stream)) << stream << " is missing";
    const auto samples = test::ReferenceSamples(stream);
    if (!samples) {
        FAIL() << "mpg123 or soxi is not installed (scripts/install-deps.sh installs it)";
    }
    const MpegMeasurement measured = Measure(stream);
    EXPECT_EQ(measured.frames * c.samplesPerFrame, *samples);
    EXPECT_EQ(measured.exactBytes, ExpectedCdBytes(*samples, c.rate));
    EXPECT_EQ(measured.sampleRate, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(measured.formatText.substr(0, std::string(c.versionAndLayer).size()), c.versionAndLayer);
}

INSTANTIATE_TEST_SUITE_P(
    TestData, ConformanceStreamTest,
    ::testing::Values(ConformanceCase{"l1-fl1.bit", "Version 1\tLayer I\n", 32000, 384},
                      ConformanceCase{"l1-fl6.bit", "Version 1\tLayer I\n", 44100, 384},
                      ConformanceCase{"l2-fl10.bit", "Version 1\tLayer II\n", 32000, 1152},
                      ConformanceCase{"l2-fl13.bit", "Version 1\tLayer II\n", 32000, 1152},
                      ConformanceCase{"l2-test32.bit", "Version 2\tLayer II\n", 24000, 1152},
                      ConformanceCase{"l3-he_free.bit", "Version 1\tLayer III\n", 44100, 1152},
                      ConformanceCase{"M2L3_bitrate_22_all.bit", "Version 2\tLayer III\n", 22050, 576}),
    [](const auto& testCase) {
        // Test names may hold only letters, digits and underscores, so "l1-fl1.bit" becomes
        // "l1_fl1".
        std::string name = std::filesystem::path(testCase.param.file).stem().string();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return std::isalnum(c) == 0; }, '_');
        return name;
    });

TEST_F(MeasureTest, DamagedAndUnusualStreamsMeasureOrFailWithAText)
{
    const auto data = test::TestData();
    int measuredFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "mpeg")) {
        const auto extension = entry.path().extension();
        if (extension != ".bit" && extension != ".mp3") {
            continue;
        }
        MpegMeasurement measured;
        std::string error;
        // Each file must either measure with an empty error and a non-empty format text, or fail
        // with an error naming the file.
        if (MeasureMpegFile(entry.path(), kDefaultWatchDog, measured, error)) {
            EXPECT_TRUE(error.empty());
            EXPECT_GE(measured.frames, 0);
            EXPECT_FALSE(measured.formatText.empty());
            ++measuredFiles;
        } else {
            EXPECT_NE(error.find(entry.path().string()), std::string::npos) << error;
        }
    }
    // Guards against the loop passing vacuously when no file measures at all.
    EXPECT_GT(measuredFiles, 0);
}

TEST_F(MeasureTest, LayersIAndIIMeasureWithTheirOwnFrameSizes)
{
    // 100 Layer I frames of 384 samples at 44 100 Hz, and 100 MPEG-2
    // Layer II frames of 1 152 samples at 16 000 Hz.
    const MpegMeasurement layerI = MeasureBytes(test::Repeat(test::Frame(0xFF, 0xC0, 0x00, 416), 100));
    EXPECT_EQ(layerI.frames, 100);
    EXPECT_EQ(layerI.exactBytes, 100 * 384 * 4);
    const MpegMeasurement layerII = MeasureBytes(test::Repeat(test::Frame(0xF5, 0xA8, 0x00, 864), 100));
    EXPECT_EQ(layerII.frames, 100);
    // At 16 000 Hz the bytes scale by 44 100 / 16 000: 460 800 × 44 100 / 16 000 = 1 270 080. The
    // product exceeds 32 bits, hence the int64_t start.
    EXPECT_EQ(layerII.exactBytes, std::int64_t{100} * 1152 * 4 * 44100 / 16000);
    EXPECT_EQ(layerII.formatText, InfoText("Version 2\tLayer II", "96kbit\t\t", 100, 16000, "stereo"));
}

TEST_F(MeasureTest, AChangingBitRateGivesTheVariableLineWithTheAverage)
{
    const std::string frame160k = test::Frame(0xFB, 0xA0, 0x64, 522);
    // 50 pairs of a 128 kbit/s and a 160 kbit/s frame, plus one more 128 kbit/s frame, make 101
    // frames.
    const MpegMeasurement measured = MeasureBytes(test::Repeat(frame_ + frame160k, 50) + frame_);
    EXPECT_EQ(measured.frames, 101);
    // The average kbit/s is truncated: (51 × 128 + 50 × 160) / 101 = 14 528 / 101 = 143.8 → 143.
    EXPECT_EQ(measured.formatText,
              InfoText("Version 1\tLayer III", "VBR 143kbit\t", 101, 44100, "Joint stereo"));
}

TEST_F(MeasureTest, AnOnlyFrameCutShortIsNoStream)
{
    // Nothing of it can be burned: refused rather than counted as 0 frames.
    MeasureBytes(frame_.substr(0, 200), false);
    EXPECT_EQ(lastError_, "The file " + (folder_ / "stream.mp3").string() +
                              " holds no MPEG audio: no 3 frame headers in a row agree.");
}

TEST_F(MeasureTest, FailuresNameTheFile)
{
    const auto missing = folder_ / "missing.mp3";
    Measure(missing, false);
    EXPECT_EQ(lastError_, "Can't open file " + missing.string() + ".");

    // Three valid frames let the stream lock, so the junk after them fails as a read error while
    // decoding, not as "no MPEG audio".
    MeasureBytes(test::Repeat(frame_, 3) + std::string(500000, 'x') + test::Repeat(frame_, 3), false);
    EXPECT_EQ(lastError_,
              "File read error while decoding. (File: " + (folder_ / "stream.mp3").string() + ")\n");

    MeasureBytes(std::string(1000, 'x'), false);
    EXPECT_EQ(lastError_, "The file " + (folder_ / "stream.mp3").string() +
                              " holds no MPEG audio: no 3 frame headers in a row agree.");

    // Opening a folder succeeds, so the failure comes later, as a read error.
    Measure(folder_.Path(), false);
    EXPECT_EQ(lastError_, "File read error while decoding. (File: " + folder_.Path().string() + ")\n")
        << "a folder opens but cannot be read";
}

TEST(CdBytesForFramesTest, LongFilesDoNotWrapAround)
{
    MpegHeader header{};
    const std::string bytes = test::Mpeg1Frame128k();
    ASSERT_GT(ParseFrameHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header), 0);
    // About seven hours: 4 608 000 000 bytes of CD audio.
    EXPECT_EQ(CdBytesForFrames(1000000, header), std::int64_t{4608000000});
}

TEST_F(MeasureTest, MeasureExactRoundsToSectorsAndUpdatesTheSource)
{
    const auto path = folder_ / "ten.mp3";
    test::WriteFile(path, test::Repeat(frame_, 10));
    SourceInfo track;
    track.path = path;
    track.cdBytes = 1;
    std::int64_t exactBytes = 0;
    std::string error;
    // cdBytes starts at 1 so that the test can see MeasureExact replace it.
    ASSERT_TRUE(MeasureExact(track, exactBytes, error, kDefaultWatchDog)) << error;
    // Ten frames are 46 080 bytes: twenty sectors once rounded up.
    EXPECT_EQ(exactBytes, 20 * 2352);
    // The source length is whole seconds plus one: 47 040 bytes is 0 whole seconds, so 1 × 176
    // 400.
    EXPECT_EQ(track.cdBytes, 176400);
    EXPECT_TRUE(track.lengthExact);
    EXPECT_EQ(track.kind, SourceKind::Mpeg);
    EXPECT_TRUE(track.stereo);
    EXPECT_EQ(track.sampleRate, 44100U);
    EXPECT_EQ(track.formatText, InfoText("Version 1\tLayer III", "128kbit\t\t", 10, 44100, "Joint stereo"));

    // 1 225 frames are exactly 32 seconds; the layout's length gains one.
    test::WriteFile(path, test::Repeat(frame_, 1225));
    ASSERT_TRUE(MeasureExact(track, exactBytes, error, kDefaultWatchDog)) << error;
    EXPECT_EQ(exactBytes, 32 * 176400);
    EXPECT_EQ(track.cdBytes, 33 * 176400);

    std::filesystem::remove(path);
    const SourceInfo before = track;
    // A failed measure leaves the source exactly as it was.
    EXPECT_FALSE(MeasureExact(track, exactBytes, error, kDefaultWatchDog));
    EXPECT_EQ(error, "Can't open file " + path.string() + ".");
    EXPECT_EQ(track.cdBytes, before.cdBytes);
    EXPECT_EQ(track.formatText, before.formatText);
}

}  // namespace
}  // namespace velomar::audio::mpeg
