// WAV files made CD audio: the blocks a track becomes, their contents, the
// header rules and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "ProducerFixtures.h"
#include "audio/producer/TrackProduction.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

using audio::pcm::PcmBlockType;

// The result and the sink are kept together on the heap and returned by unique_ptr, so the sink
// never has to be copied or moved.
struct Produced {
    audio::TrackResult result;
    CollectingSink sink;
};

std::unique_ptr<Produced> ProduceWav(const std::filesystem::path& file,
                                     std::optional<double> gain = std::nullopt)
{
    auto produced = std::make_unique<Produced>();
    // The event is never set, so production runs to the end of the file.
    const platform::Event stop;
    const audio::TrackWork work{stop, produced->sink, audio::mpeg::kDefaultWatchDog};
    produced->result = audio::ProduceSampleTrack({file, gain}, work);
    return produced;
}

// fullBlocks and lastBlockFrames follow from the length once it is converted to 44100 Hz frames
// and split into one-second blocks. For example, 100000 frames give 2 × 44100 plus 11800, and
// 120000 frames at 48000 Hz are 2.5 s, or 110250 frames, which give 2 blocks plus 22050.
struct SequenceCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    std::size_t frames;
    std::size_t fullBlocks;       // of type Audio
    std::size_t lastBlockFrames;  // CD frames of audio in the LastOfTrack block
};

class WavBlockSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(WavBlockSequence, EndsWithOneLastBlockHoldingTheRest)
{
    const SequenceCase& c = GetParam();
    TempFolder folder;
    WriteFile(folder / "track.wav", WavBytes(c.rate, c.channels, NumberedSamples(c.frames, c.channels)));
    const auto produced = ProduceWav(folder / "track.wav");
    ASSERT_EQ(produced->result.outcome, audio::TrackOutcome::Done) << produced->result.error;

    // A track that ends on a whole second, such as 88200 frames, puts its final second into the
    // LastOfTrack block rather than adding an empty last block. An empty track gives one
    // LastOfTrack block with 0 audio bytes.
    std::vector<PcmBlockType> expected(c.fullBlocks, PcmBlockType::Audio);
    expected.push_back(PcmBlockType::LastOfTrack);
    EXPECT_EQ(produced->sink.Types(), expected);
    for (std::size_t i = 0; i < c.fullBlocks; ++i) {
        EXPECT_EQ(produced->sink.blocks[i].audioBytes, audio::pcm::PcmBlock::kBytes) << "block " << i;
    }
    const DeliveredBlock& last = produced->sink.blocks.back();
    // Each CD frame is 4 bytes: two channels of two bytes.
    EXPECT_EQ(last.audioBytes, c.lastBlockFrames * 4);
    // The last block still reports a full kBytes of data, so it is padded rather than shortened.
    EXPECT_EQ(last.block->dataLength, audio::pcm::PcmBlock::kBytes);
    // Audio fills the first 2 × lastBlockFrames samples (two per frame), and every sample after
    // them must be zero.
    EXPECT_TRUE(std::all_of(last.block->samples.begin() + 2 * static_cast<std::ptrdiff_t>(c.lastBlockFrames),
                            last.block->samples.end(), [](std::int16_t s) { return s == 0; }))
        << "the tail after the audio is silence";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WavBlockSequence,
    testing::Values(SequenceCase{"CdRateNotWholeSeconds", 44100, 2, 100000, 2, 11800},
                    SequenceCase{"CdRateExactlyTwoSeconds", 44100, 2, 88200, 1, 44100},
                    SequenceCase{"Mono22050OneAndAHalfSeconds", 22050, 1, 33075, 1, 22050},
                    SequenceCase{"Stereo48000TwoAndAHalfSeconds", 48000, 2, 120000, 2, 22050},
                    SequenceCase{"Stereo22050ExactlyThreeSeconds", 22050, 2, 66150, 2, 44100},
                    SequenceCase{"Mono32000OneFrameOverASecond", 32000, 1, 32001, 1, 1},
                    SequenceCase{"NoSamples", 44100, 2, 0, 0, 0}),
    [](const testing::TestParamInfo<SequenceCase>& test) { return std::string(test.param.name); });

// Stereo at the CD rate passes unchanged; a rate of 0 is read as the CD rate.
TEST(WavProduction, CdRateStereoPassesUnchanged)
{
    for (const std::uint32_t rate : {44100U, 0U}) {
        // SCOPED_TRACE tags any failure with the rate being tried.
        SCOPED_TRACE(rate);
        TempFolder folder;
        const auto samples = NumberedSamples(60000, 2);
        WriteFile(folder / "cd.wav", WavBytes(rate, 2, samples));
        EXPECT_EQ(ProduceWav(folder / "cd.wav")->sink.Audio(), samples);
    }
}

TEST(WavProduction, MonoPlaysOnBothChannels)
{
    TempFolder folder;
    const auto samples = NumberedSamples(50000, 1);
    WriteFile(folder / "mono.wav", WavBytes(44100, 1, samples));
    const auto audio = ProduceWav(folder / "mono.wav")->sink.Audio();
    ASSERT_EQ(audio.size(), 2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_EQ(audio[2 * i], samples[i]) << i;
        ASSERT_EQ(audio[2 * i + 1], samples[i]) << i;
    }
}

// Four channels (L R Ls Rs) are down-mixed, the surrounds at -3 dB, within
// the step of dither.
TEST(WavProduction, MoreThanTwoChannelsAreDownMixed)
{
    TempFolder folder;
    const auto samples = NumberedSamples(30000, 4);
    WriteFile(folder / "quad.wav", WavBytes(44100, 4, samples));
    const auto audio = ProduceWav(folder / "quad.wav")->sink.Audio();
    ASSERT_EQ(audio.size(), 2 * 30000U);
    // kSide is about 1/√2, the −3 dB factor. Each output channel is its front sample plus kSide
    // times its surround sample, clamped to the int16 range. The 1.5 tolerance allows for dither.
    constexpr double kSide = 0.70710678;
    for (std::size_t frame = 0; frame < 30000; ++frame) {
        const double left = std::clamp(samples[4 * frame] + kSide * samples[4 * frame + 2], -32768.0, 32767.0);
        const double right = std::clamp(samples[4 * frame + 1] + kSide * samples[4 * frame + 3], -32768.0, 32767.0);
        ASSERT_NEAR(audio[2 * frame], left, 1.5) << frame;
        ASSERT_NEAR(audio[2 * frame + 1], right, 1.5) << frame;
    }
}

TEST(WavProduction, DataChunkEndingEarlyDeliversWhatTheFileHolds)
{
    TempFolder folder;
    const auto samples = NumberedSamples(66150, 2);  // 1.5 s of the 4 s the header says
    // The header states 4 × 176400 bytes (4 s), but only 1.5 s follows. The result is one Audio
    // block and a LastOfTrack block holding just the samples present.
    WriteFile(folder / "cut.wav", WavBytes(44100, 2, samples, 4 * 176400));
    const auto produced = ProduceWav(folder / "cut.wav");
    ASSERT_EQ(produced->result.outcome, audio::TrackOutcome::Done);
    EXPECT_EQ(produced->sink.Types(), (std::vector{PcmBlockType::Audio, PcmBlockType::LastOfTrack}));
    EXPECT_EQ(produced->sink.Audio(), samples);
}

TEST(WavProduction, GainScalesRoundingAndSaturating)
{
    TempFolder folder;
    const std::vector<std::int16_t> samples{1000, -1000, 20000, -20000, 32767, -32768, 7, -7};
    WriteFile(folder / "loud.wav", WavBytes(44100, 2, samples));
    const auto produced = ProduceWav(folder / "loud.wav", 2.0);
    // At gain 2.0, ±20000 and the extremes saturate to 32767 and −32768. Negative products come
    // out one step toward zero: −1000 gives −1999 and −7 gives −13.
    const std::vector<std::int16_t> expected{2000, -1999, 32767, -32768, 32767, -32768, 14, -13};
    EXPECT_EQ(produced->sink.Audio(), expected);
    const auto& block = produced->sink.blocks.back().block->samples;
    // The eight samples are four stereo frames, and the rest of the block is silence.
    EXPECT_TRUE(std::all_of(block.begin() + 8, block.end(), [](std::int16_t s) { return s == 0; }));
}

struct FailureCase {
    const char* name;
    std::string bytes;  // empty: the file does not exist
    const char* text;
};

std::string WithHeaderField(std::string bytes, std::size_t offset, std::uint16_t value)
{
    // Writes value as two little-endian bytes. For example, 8 becomes 0x08 then 0x00.
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
    return bytes;
}

class WavFailures : public testing::TestWithParam<FailureCase> {};

// Every case must fail as a header error whose text holds both the expected phrase and the path,
// and no block may reach the sink.
TEST_P(WavFailures, NameTheFileInTheProgramsWords)
{
    TempFolder folder;
    const auto file = folder / "bad.wav";
    if (!GetParam().bytes.empty()) {
        WriteFile(file, GetParam().bytes);
    }
    const auto produced = ProduceWav(file);
    EXPECT_EQ(produced->result.outcome, audio::TrackOutcome::Failed);
    EXPECT_TRUE(produced->result.headerError);
    EXPECT_NE(produced->result.error.find(GetParam().text), std::string::npos) << produced->result.error;
    EXPECT_NE(produced->result.error.find(file.string()), std::string::npos) << produced->result.error;
    EXPECT_TRUE(produced->sink.blocks.empty());
}

// This 100-frame stereo file is the base that the failure cases cut or patch.
const std::string kGoodWav = WavBytes(44100, 2, NumberedSamples(100, 2));

// A 6-byte prefix breaks off inside the 12-byte RIFF header. A rate of 1000000 is above the 768000
// Hz that the probe tests take as the resampler's limit.
INSTANTIATE_TEST_SUITE_P(
    Files, WavFailures,
    testing::Values(FailureCase{"Missing", "", "Can't open file"},
                    FailureCase{"CutInsideTheRiffHeader", kGoodWav.substr(0, 6),
                                "Error while reading wave header"},
                    FailureCase{"NotRiff", "RIFX" + kGoodWav.substr(4), "Not supported wave format"},
                    FailureCase{"NoChannels", WithHeaderField(kGoodWav, 22, 0), "Not supported wave format"},
                    FailureCase{"EightBits", WithHeaderField(kGoodWav, 34, 8), "Not supported wave format"},
                    FailureCase{"RateBeyondConversion", WavBytes(1000000, 2, NumberedSamples(10, 2)),
                                "Not supported wave format"}),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velomar::test
