// Burns of real files with the audio side's pre-scan and producer: the
// image holds each file's audio followed by silence up to the track's
// length, and a file that cannot be read fails the burn with its name.
#include <gtest/gtest.h>

#include <cmath>

#include "JobBench.h"
#include "audio/mpeg/MpegStreamProbe.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "audio/wav/WavProbe.h"
#include "layout/LayoutTrack.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::burn::test {
namespace {

std::vector<std::int16_t> Ramp(std::size_t count, int peak)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 2001) * peak / 1000 - peak);
    }
    return samples;
}

std::string CdBytes(const std::vector<std::int16_t>& stereo)
{
    std::string bytes;
    for (const std::int16_t sample : stereo) {
        bytes += static_cast<char>(static_cast<std::uint16_t>(sample) & 0xFF);
        bytes += static_cast<char>(static_cast<std::uint16_t>(sample) >> 8);
    }
    return bytes;
}

class AudioFilesBurn : public JobBench {
protected:
    BurnTrack TrackOf(const std::string& name, const std::string& bytes, std::int64_t cdBytes)
    {
        const std::filesystem::path path = files_ / name;
        velomar::test::WriteFile(path, bytes);
        return BurnTrack{name, "Performer", path, cdBytes};
    }

    velomar::test::TempFolder files_;
};

TEST_F(AudioFilesBurn, EachFilesAudioIsFollowedBySilenceUpToItsTrackLength)
{
    // 2.5 s of stereo, and 1.2 s of mono that is widened to both channels.
    const std::vector<std::int16_t> stereo = Ramp(110250 * 2, 20000);
    const std::vector<std::int16_t> mono = Ramp(52920, 12000);
    std::vector<std::int16_t> widened;
    for (const std::int16_t sample : mono) {
        widened.insert(widened.end(), {sample, sample});
    }
    std::vector<BurnTrack> tracks{
        TrackOf("stereo.wav", velomar::test::WavBytes(44100, 2, stereo),
                audio::NextWholeSecondAbove(441000)),
        TrackOf("mono.WAV", velomar::test::WavBytes(44100, 1, mono), audio::NextWholeSecondAbove(211680))};
    MakeJobWith(std::move(tracks), BurnOptions{.normalize = false}, DefaultAudioWorkers());
    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();

    std::string expected = CdBytes(stereo);
    expected.resize(static_cast<std::size_t>(TrackSectors(audio::NextWholeSecondAbove(441000))) *
                    kSectorBytes);
    std::string second = CdBytes(widened);
    second.resize(static_cast<std::size_t>(TrackSectors(audio::NextWholeSecondAbove(211680))) *
                  kSectorBytes);
    expected += second;
    const std::string bin = ReadBin();
    ASSERT_EQ(bin.size(), expected.size());
    EXPECT_TRUE(bin == expected);
}

TEST_F(AudioFilesBurn, ThePrescanFindsThePeaksAndTheProducerScalesByThem)
{
    const std::vector<std::int16_t> quiet = Ramp(44100 * 2 * 4, 16000);
    std::vector<BurnTrack> tracks{TrackOf("quiet.wav", velomar::test::WavBytes(44100, 2, quiet), 4 * 176400)};
    MakeJobWith(std::move(tracks), BurnOptions{.normalize = true}, DefaultAudioWorkers());
    ASSERT_TRUE(job_->StartPrescan());
    ASSERT_TRUE(window_.WaitFor(platform::WM_PRESCAN_DONE));
    job_->Join();
    ASSERT_TRUE(job_->Tracks()[0].peakKnown) << "the results are in the job when the done message comes";
    EXPECT_EQ(job_->Tracks()[0].peak, 16000);
    EXPECT_EQ(job_->Tracks()[0].scanValue, 0) << "below the band: scaled";

    BurnAndJoin();
    ASSERT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
    const std::string bin = ReadBin();
    ASSERT_GE(bin.size(), 4u);
    const auto first =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(bin[0]) | static_cast<std::uint8_t>(bin[1]) << 8);
    const double gain = 0.97 * 32767.0 / 16000.0;
    EXPECT_EQ(first, static_cast<std::int16_t>(-16000 * gain + 0.5));
}

TEST_F(AudioFilesBurn, AFileGoneAfterItWasAddedFailsTheBurnWithItsName)
{
    std::vector<BurnTrack> tracks{BurnTrack{"Gone", "P", files_ / "gone.wav", 300 * kSectorBytes}};
    MakeJobWith(std::move(tracks), BurnOptions{}, DefaultAudioWorkers());
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    const std::vector<std::string> errors = window_.Texts(platform::WM_PRODUCER_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gone.wav"), std::string::npos) << errors[0];
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

struct WavCase {
    const char* name;
    std::uint32_t rate;
    std::uint16_t channels;
};

class MeasuredWavBurn : public AudioFilesBurn, public ::testing::WithParamInterface<WavCase> {
protected:
    // Five seconds of the case's audio, probed as the layout does; `keptSeconds`
    // of it stay in the file by the time the burn reads it.
    void BurnMeasured(int keptSeconds)
    {
        const WavCase& c = GetParam();
        path_ = files_ / c.name;
        const std::size_t samplesPerSecond = std::size_t{c.rate} * c.channels;
        velomar::test::WriteFile(path_, velomar::test::WavBytes(c.rate, c.channels, Ramp(samplesPerSecond * 5, 9000)));
        audio::ProbedSource probed;
        std::string error;
        ASSERT_TRUE(audio::wav::ProbeWavFile(path_, probed, error)) << error;
        ASSERT_TRUE(probed.source.lengthExact);
        std::filesystem::resize_file(path_, 44 + samplesPerSecond * 2 * static_cast<std::size_t>(keptSeconds));
        BurnTrack track{.title = c.name, .performer = "P", .path = path_, .pcmBytes = probed.source.cdBytes};
        track.lengthExact = true;
        MakeJobWith({track}, BurnOptions{.normalize = false}, DefaultAudioWorkers());
        BurnAndJoin();
    }

    std::filesystem::path path_;
};

// The file is measured when it is added; by the burn it has lost its last
// seconds. The producer knows the length it was measured at: the burn fails
// naming the file, and no image is finished with silence in its place.
TEST_P(MeasuredWavBurn, AFileCutAfterItWasMeasuredFailsTheBurnWithItsName)
{
    BurnMeasured(2);
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    const std::vector<std::string> errors = window_.Texts(platform::WM_PRODUCER_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "The file " + path_.string() +
                             " is shorter than when it was added (it has changed since): the burn stops rather "
                             "than write silence in its place.");
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

// Untouched, the same whole seconds burn: the measured length is a second
// above the audio, and a converted track ends within a frame of it.
TEST_P(MeasuredWavBurn, AnUntouchedMeasuredFileOfWholeSecondsBurns)
{
    BurnMeasured(5);
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Succeeded) << job_->FailureText();
}

TEST_F(AudioFilesBurn, AnMpegFileCutAfterItWasMeasuredFailsTheBurnWithItsName)
{
    // 250 silent MPEG-1 Layer III frames of 417 bytes: 6.5 seconds.
    std::string frame(417, '\0');
    frame.replace(0, 4, "\xFF\xFB\x90\x64");
    std::string stream;
    for (int i = 0; i < 250; ++i) {
        stream += frame;
    }
    const std::filesystem::path path = files_ / "cut.mp3";
    velomar::test::WriteFile(path, stream);
    audio::ProbedSource probed;
    std::string error;
    ASSERT_TRUE(audio::mpeg::ProbeMpegFile(path, audio::mpeg::kDefaultWatchDog, probed, error)) << error;
    std::filesystem::resize_file(path, 100 * 417);
    BurnTrack track{.title = "Cut", .performer = "P", .path = path, .pcmBytes = probed.source.cdBytes};
    track.lengthExact = true;
    MakeJobWith({track}, BurnOptions{.normalize = false}, DefaultAudioWorkers());
    BurnAndJoin();
    EXPECT_EQ(job_->Outcome(), WriterOutcome::Failed);
    const std::vector<std::string> errors = window_.Texts(platform::WM_PRODUCER_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The file " + path.string() + " is shorter than when it was added"), std::string::npos)
        << errors[0];
    EXPECT_FALSE(bench_.drive->LastImage().has_value());
}

INSTANTIATE_TEST_SUITE_P(Rates, MeasuredWavBurn,
                         ::testing::Values(WavCase{"stereo44100.wav", 44100, 2}, WavCase{"mono22050.wav", 22050, 1},
                                           WavCase{"stereo48000.wav", 48000, 2}, WavCase{"mono32000.wav", 32000, 1}),
                         [](const auto& testCase) {
                             return std::filesystem::path(testCase.param.name).stem().string();
                         });

}  // namespace
}  // namespace velomar::burn::test
