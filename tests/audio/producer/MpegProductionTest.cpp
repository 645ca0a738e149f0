// MP3 files made CD audio: block counts and sample counts at the CD's rate
// and at others, and damaged stretches inside a stream.
#include <gtest/gtest.h>

#include "ProducerFixtures.h"
#include "audio/mpeg/MpegHeader.h"
#include "audio/pcm/SampleRateConverter.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "audio/producer/TrackProduction.h"
#include "platform/Event.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

using audio::pcm::PcmBlockType;

// Holds the decoder's output before any conversion: how decoding ended, the source format it
// reported, and the samples in arrival order, with format.channels samples per frame.
struct Native {
    audio::MpegDecodeEnd end = audio::MpegDecodeEnd::Ended;
    audio::MpegSourceFormat format;
    std::vector<std::int16_t> samples;
};

// Keeps the format and appends every run of samples unchanged, giving the reference that
// production is compared against.
class NativeCollector final : public audio::MpegPcmReceiver {
public:
    explicit NativeCollector(Native& native) : native_(native) {}
    bool Begin(const audio::MpegSourceFormat& format) override
    {
        native_.format = format;
        return true;
    }
    bool Receive(std::span<const std::int16_t> samples) override
    {
        native_.samples.insert(native_.samples.end(), samples.begin(), samples.end());
        return true;
    }

private:
    Native& native_;
};

// Decodes the file straight through DecodeMpegFile with a stop event that is never set, bypassing
// rate conversion, mono widening and block cutting.
Native DecodeNative(const std::filesystem::path& file, std::uint32_t watchDog = audio::mpeg::kDefaultWatchDog)
{
    Native native;
    NativeCollector collector(native);
    const platform::Event stop;
    native.end = audio::DecodeMpegFile(file, watchDog, stop, collector);
    return native;
}

struct Produced {
    audio::TrackResult result;
    CollectingSink sink;
};

// The sink lives inside a heap object that the TrackWork refers to. It is filled in place, and the
// pointer carries it out without a move.
std::unique_ptr<Produced> ProduceMpeg(const std::filesystem::path& file,
                                      std::uint32_t watchDog = audio::mpeg::kDefaultWatchDog)
{
    auto produced = std::make_unique<Produced>();
    const platform::Event stop;
    const audio::TrackWork work{stop, produced->sink, watchDog};
    produced->result = audio::ProduceMpegTrack({file, std::nullopt}, work);
    return produced;
}

// An MP3 of a tone, or empty when lame is missing.
std::filesystem::path ToneMp3(const TempFolder& folder, const std::string& name, std::uint32_t rate,
                              std::uint16_t channels, std::size_t frames, const std::string& lameOptions)
{
    // The tone is a 997 Hz sine at amplitude 12000, written as a WAV and then handed to lame.
    const auto wav = folder / (name + ".wav");
    WriteFile(wav, WavBytes(rate, channels, Sine(rate, channels, frames, 997.0, 12000.0)));
    return EncodeMp3(wav, lameOptions);
}

// name becomes the test's name suffix, and lameOptions picks the bitrate or VBR quality and mono
// mode.
struct RateCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
    const char* lameOptions;
};

class MpegSampleCounts : public testing::TestWithParam<RateCase> {};

// Every full second of the stream becomes 44 100 frames; the rest, however
// long, becomes its converted length, rounded, in the track's last block.
TEST_P(MpegSampleCounts, FollowTheStreamsLength)
{
    const RateCase& c = GetParam();
    TempFolder folder;
    // That is two and a half seconds of source, for example 48000 * 5 / 2 = 120000 frames. The
    // decoded count may differ from this, so the expectations below are taken from the decoded
    // stream.
    const auto mp3 = ToneMp3(folder, "tone", c.rate, c.channels, c.rate * 5 / 2, c.lameOptions);
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    const Native native = DecodeNative(mp3);
    ASSERT_EQ(native.end, audio::MpegDecodeEnd::Ended);
    ASSERT_EQ(native.format.sampleRate, c.rate);
    const std::size_t sourceFrames = native.samples.size() / static_cast<std::size_t>(native.format.channels);
    // The -1 keeps the rest non-empty when the length is an exact multiple of the rate. At 48000
    // Hz, 120000 frames give fullSeconds 2 and a rest of 24000, while exactly 96000 frames would
    // give fullSeconds 1 and a rest of 48000, so a whole second goes into the last block.
    const std::size_t fullSeconds = (sourceFrames - 1) / c.rate;
    const std::size_t restFrames = sourceFrames - fullSeconds * c.rate;

    const auto produced = ProduceMpeg(mp3);
    ASSERT_EQ(produced->result.outcome, audio::TrackOutcome::Done) << produced->result.error;
    // There is one Audio block per full second, then one LastOfTrack block holding the rest.
    std::vector<PcmBlockType> expected(fullSeconds, PcmBlockType::Audio);
    expected.push_back(PcmBlockType::LastOfTrack);
    EXPECT_EQ(produced->sink.Types(), expected);
    // Sink audio is stereo, so halving it counts frames even for mono sources.
    EXPECT_EQ(produced->sink.Audio().size() / 2,
              fullSeconds * 44100 + audio::pcm::ConvertedFrameCount(restFrames, c.rate));
}

INSTANTIATE_TEST_SUITE_P(Rates, MpegSampleCounts,
                         testing::Values(RateCase{"Stereo48000Vbr", 48000, 2, "-V 4"},
                                         RateCase{"Stereo22050", 22050, 2, "-b 64"},
                                         RateCase{"Mono44100", 44100, 1, "-b 64 -m m"},
                                         RateCase{"Mono32000", 32000, 1, "-b 48 -m m"}),
                         [](const testing::TestParamInfo<RateCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(MpegProduction, CdRateStereoIsTheDecodersOwnOutput)
{
    TempFolder folder;
    const auto mp3 = ToneMp3(folder, "cd", 44100, 2, 44100 * 3, "-b 128");
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    // At 44100 Hz stereo nothing is converted or widened, so the produced audio must equal the
    // decoder's samples exactly.
    EXPECT_EQ(ProduceMpeg(mp3)->sink.Audio(), DecodeNative(mp3).samples);
}

TEST(MpegProduction, MonoPlaysOnBothChannels)
{
    TempFolder folder;
    const auto mp3 = ToneMp3(folder, "mono", 44100, 1, 44100, "-b 64 -m m");
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    const auto mono = DecodeNative(mp3).samples;
    const auto audio = ProduceMpeg(mp3)->sink.Audio();
    ASSERT_EQ(audio.size(), 2 * mono.size());
    // Mono sample i must appear as both the left and the right sample of output frame i.
    for (std::size_t i = 0; i < mono.size(); ++i) {
        ASSERT_EQ(audio[2 * i], mono[i]);
        ASSERT_EQ(audio[2 * i + 1], mono[i]);
    }
}

// The offsets at which the frames of a stream start.
std::vector<std::size_t> FrameStarts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    std::size_t offset = 0;
    // Walks from header to header starting at offset 0. It stops at the first offset that does not
    // parse as a header, so only the unbroken run of frames from the start is found.
    while (offset + 4 <= bytes.size()) {
        audio::mpeg::MpegHeader header{};
        const int length = audio::mpeg::ParseFrameHeader(
            reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, bytes.size() - offset, header);
        if (length <= 0) {
            break;
        }
        starts.push_back(offset);
        // The parsed length leaves out the padding byte, so PaddingBytes is added to reach the
        // next frame.
        offset += static_cast<std::size_t>(length + audio::mpeg::PaddingBytes(header));
    }
    return starts;
}

// 300 bytes of damage: silence, and sync words of streams of another version
// and layer, none of which is a frame of this stream.
std::string Damage()
{
    std::string damage(300, '\0');
    // Puts an 8-byte-free pattern every 37 bytes from offset 10, that is at 10, 47, 84, 121, 158,
    // 195, 232 and 269. Even offsets get the first pattern and odd offsets the second.
    for (std::size_t at = 10; at + 4 < damage.size(); at += 37) {
        damage.replace(at, 4, at % 2 == 0 ? "\xFF\xF3\x90\x64" : "\xFF\xFD\x90\x64");
    }
    return damage;
}

// watchDog is the byte limit passed to production, and decodes says whether the track should still
// succeed.
struct DamageCase {
    const char* name;
    std::uint32_t watchDog;
    bool decodes;
};

class DamagedStretch : public testing::TestWithParam<DamageCase> {};

// The bytes of the damage count toward the watchdog; up to its limit they
// are passed over and the frames after them decode as if nothing were there.
TEST_P(DamagedStretch, IsPassedOverWithinTheWatchdog)
{
    TempFolder folder;
    const auto mp3 = ToneMp3(folder, "whole", 44100, 2, 44100 * 2, "-b 128 -t");
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    std::string bytes = ReadFile(mp3);
    const auto starts = FrameStarts(bytes);
    ASSERT_GT(starts.size(), 20U);
    // Inserting at the start of the middle frame puts the damage between two whole frames and
    // leaves every frame intact.
    bytes.insert(starts[starts.size() / 2], Damage());
    WriteFile(folder / "damaged.mp3", bytes);

    const auto produced = ProduceMpeg(folder / "damaged.mp3", GetParam().watchDog);
    if (GetParam().decodes) {
        ASSERT_EQ(produced->result.outcome, audio::TrackOutcome::Done) << produced->result.error;
        // The output equals the undamaged file's decode, so skipping the damage loses no audio.
        EXPECT_EQ(produced->sink.Audio(), DecodeNative(mp3).samples);
    } else {
        EXPECT_EQ(produced->result.outcome, audio::TrackOutcome::Failed);
        EXPECT_NE(produced->result.error.find("File read error while decoding."), std::string::npos);
        EXPECT_NE(produced->result.error.find("damaged.mp3"), std::string::npos);
    }
}

// A limit of 300 passes exactly 300 bytes of damage while 299 fails, so every skipped byte counts
// and the limit itself is allowed.
INSTANTIATE_TEST_SUITE_P(Watchdogs, DamagedStretch,
                         testing::Values(DamageCase{"AsLongAsTheDamage", 300, true},
                                         DamageCase{"OneByteShorter", 299, false}),
                         [](const testing::TestParamInfo<DamageCase>& test) {
                             return std::string(test.param.name);
                         });

// Free-format frames too short for their side information: the decoder
// refuses each. They are passed over byte by byte, and the frames of the
// stream that follow still decode, instead of the track ending silent.
TEST(MpegProduction, RefusedFramesArePassedOverLikeBytes)
{
    TempFolder folder;
    const auto mp3 = ToneMp3(folder, "whole", 44100, 2, 44100, "-b 128 -t");
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    // Each refused frame is a 4-byte header followed by 26 zero bytes, 30 bytes in all, so three
    // of them put 90 bytes in front of the stream.
    const std::string refused = std::string("\xFF\xFB\x00\x00", 4) + std::string(26, '\0');
    WriteFile(folder / "refused.mp3", refused + refused + refused + ReadFile(mp3));
    const auto produced = ProduceMpeg(folder / "refused.mp3");
    ASSERT_EQ(produced->result.outcome, audio::TrackOutcome::Done) << produced->result.error;
    EXPECT_EQ(produced->sink.Audio(), DecodeNative(mp3).samples);

    // A watchdog of 80 cannot cover the 90 refused bytes, so the track fails where the default
    // succeeded.
    const auto tooFew = ProduceMpeg(folder / "refused.mp3", 80);
    EXPECT_EQ(tooFew->result.outcome, audio::TrackOutcome::Failed)
        << "90 bytes of refused frames, watchdog 80";
}

TEST(MpegProduction, FailuresNameTheFile)
{
    TempFolder folder;
    // These are 5000 bytes with no frame. With a watchdog of 1000 the search gives up, and the
    // error names the file but is not flagged as a header error.
    WriteFile(folder / "noise.mp3", std::string(5000, '\x55'));
    const auto noFrame = ProduceMpeg(folder / "noise.mp3", 1000);
    EXPECT_EQ(noFrame->result.outcome, audio::TrackOutcome::Failed);
    EXPECT_EQ(noFrame->result.error,
              "File read error while decoding. (File: " + (folder / "noise.mp3").string() + ")\n");
    EXPECT_FALSE(noFrame->result.headerError);

    // An unopenable file gets its own message and sends nothing to the sink.
    const auto missing = ProduceMpeg(folder / "missing.mp3");
    EXPECT_EQ(missing->result.error, "Can't open file " + (folder / "missing.mp3").string() + ".");
    EXPECT_TRUE(missing->sink.blocks.empty());
}

TEST(MpegProduction, StopEndsQuietly)
{
    TempFolder folder;
    const auto mp3 = ToneMp3(folder, "cd", 44100, 2, 44100 * 2, "-b 128");
    if (mp3.empty()) {
        FAIL() << "lame is not installed (scripts/install-deps.sh installs it)";
    }
    platform::Event stop;
    // The stop is set before production begins, so the track must end as Stopped with no error
    // text and no blocks.
    stop.Set();
    CollectingSink sink;
    const auto result = audio::ProduceMpegTrack({mp3, std::nullopt}, {stop, sink, audio::mpeg::kDefaultWatchDog});
    EXPECT_EQ(result.outcome, audio::TrackOutcome::Stopped);
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(sink.blocks.empty());
}

}  // namespace
}  // namespace velomar::test
