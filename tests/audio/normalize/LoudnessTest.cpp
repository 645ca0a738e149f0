// Levelling by loudness: the gain a level gives, the meter held to ffmpeg's
// ebur128 filter, and the pre-scan of tracks and albums, measured or taken
// from ReplayGain tags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/normalize/Prescan.h"
#include "platform/MessageIds.h"
#include "support/LoudnessOracle.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace velomar::test {
namespace {

// ffmpeg prints its figures to a tenth.
constexpr double kOracleLu = 0.15;
// Both oversample four times, through filters of their own: peaks between
// samples come out a few tenths of a dB apart.
constexpr double kOracleTruePeakDb = 0.5;

// Converts an amplitude ratio to decibels: 0.5 gives about -6.02 dB, 2 about +6.02, and 0 gives
// minus infinity.
double Db(double linear)
{
    return 20 * std::log10(linear);
}

// lufs is integrated loudness, truePeak a linear amplitude where 1.0 is full scale, and expectedDb
// the gain the test wants in dB; why is printed when a case fails.
struct GainCase {
    double lufs;
    double truePeak;
    double expectedDb;
    const char* why;
};

TEST(LoudnessGain, BringsTheLevelToTheTargetUnlessAPeakWouldPassMinusOneDb)
{
    // The target is -18 LUFS, so -30 asks for +12 dB and -12 for -6 dB. For -40 the +22 dB would
    // multiply the 0.5 peak about 12.6 times, far past the ceiling, so the gain becomes ceiling
    // over peak instead.
    const GainCase cases[] = {
        {-30, 0.1, 12.0, "a quiet track is lifted"},
        {-12, 0.99, -6.0, "a loud one is lowered"},
        {-18, 0.5, 0.0, "one at the target stays"},
        {-40, 0.5, Db(audio::kTruePeakCeiling / 0.5), "lifting by 22 dB would take the peak past -1 dBTP"},
        {-18, 1.2, Db(audio::kTruePeakCeiling / 1.2), "a peak above full scale is lowered even at the target"},
        {-30, 0.0, 12.0, "no peak known: the loudness alone decides"},
    };
    for (const auto& [lufs, truePeak, expectedDb, why] : cases) {
        // The level is built as {known, lufs, truePeak}, the same order the tests below read back
        // through those field names.
        const auto gain = audio::LoudnessGain(audio::LoudnessLevel{true, lufs, truePeak}, -18);
        ASSERT_TRUE(gain) << why;
        EXPECT_NEAR(Db(*gain), expectedDb, 1e-9) << why;
    }
    // Each of these three returns no gain at all, rather than a gain of one.
    EXPECT_FALSE(audio::LoudnessGain(audio::LoudnessLevel{false, -30, 0.1}, -18)) << "not measured";
    EXPECT_FALSE(audio::LoudnessGain(audio::LoudnessLevel{true, -HUGE_VAL, 0}, -18)) << "silence";
    EXPECT_FALSE(audio::LoudnessGain(audio::LoudnessLevel{true, -75, 0.001}, -18)) << "below the gate";
}

TEST(TrackScale, EachModeTakesItsOwnLevel)
{
    audio::SourceInfo track;
    track.peakKnown = true;
    track.peak = 16384;
    track.loudness = {true, -24, 0.3};
    track.albumLoudness = {true, -20, 0.6};
    audio::NormalizeSettings settings;
    // With the advance at zero the default peak mode scales every track, whatever the band says.
    // This gives 0.97 × 32767 / 16384, about 1.94, for a peak of 16384.
    settings.normalizeAdvance = 0;
    EXPECT_NEAR(audio::TrackScale(track, settings).value(), 0.97 * 32767 / 16384, 1e-9);
    settings.mode = audio::NormalizeMode::TrackLoudness;
    // The track's -24 LUFS against the default -18 asks for +6 dB, and its 0.3 peak doubled to 0.6
    // stays under the ceiling, so nothing is capped.
    EXPECT_NEAR(Db(audio::TrackScale(track, settings).value()), 6.0, 1e-9);
    settings.mode = audio::NormalizeMode::AlbumLoudness;
    // The album's -20 gives +2 dB, which lifts its 0.6 peak only to about 0.76.
    EXPECT_NEAR(Db(audio::TrackScale(track, settings).value()), 2.0, 1e-9);
    settings.targetLufs = -23;
    // A -23 target takes the album's -20 down by 3 dB.
    EXPECT_NEAR(Db(audio::TrackScale(track, settings).value()), -3.0, 1e-9);
    track.albumLoudness.known = false;
    // The track's own loudness is still known, but album mode does not fall back to it.
    EXPECT_FALSE(audio::TrackScale(track, settings)) << "an album not measured for this burn is not guessed";
    settings.enabled = false;
    EXPECT_FALSE(audio::TrackScale(track, settings));
}

class LoudnessScan : public ::testing::Test {
protected:
    void Run(const std::string& commandLine) const
    {
        // An ASSERT inside a helper only leaves the helper, so the calling test carries on after a
        // failed command.
        const auto result = RunProgram(commandLine, true);
        ASSERT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    }

    // `sox` makes it: "-r 44100 -c 2" and "synth 6 pinknoise gain -n -10".
    std::filesystem::path Make(const std::string& name, const std::string& format, const std::string& effects) const
    {
        const auto file = folder_ / name;
        // With -n sox makes the audio from nothing; the format and -b 16 given before the path
        // apply to the output file.
        Run("sox -q -n " + format + " -b 16 " + ShellQuoted(file.string()) + " " + effects);
        return file;
    }

    audio::SourceInfo Track(const std::filesystem::path& file) const
    {
        audio::SourceInfo track;
        track.path = file;
        // Six seconds of CD bytes match the six-second files, so the total handed to the job fits
        // what is decoded.
        track.cdBytes = 6 * disc::kCdBytesPerSecond;
        return track;
    }

    // Builds one job over the fixture's stop event and queue. PrescanLevels writes each level back
    // into tracks, which is why the vector is passed by reference and read by the tests
    // afterwards.
    audio::PrescanResult Scan(std::vector<audio::SourceInfo>& tracks, audio::NormalizeMode mode,
                              bool useReplayGain = true)
    {
        audio::NormalizeSettings settings;
        settings.mode = mode;
        settings.useReplayGain = useReplayGain;
        const audio::PrescanJob job{tracks,
                                    settings,
                                    audio::PrescanTotalBytes(tracks, settings),
                                    audio::mpeg::kDefaultWatchDog,
                                    stop_,
                                    dialog_};
        return audio::PrescanLevels(job);
    }

    // Drains the whole queue and counts only progress messages. Anything else is dropped, so each
    // call sees only what arrived since the previous call.
    int ProgressMessages()
    {
        int count = 0;
        while (auto received = dialog_.TryNext()) {
            count += received->message.id == platform::WM_PRESCAN_PROGRESS ? 1 : 0;
        }
        return count;
    }

    TempFolder folder_;
    platform::Event stop_;
    platform::QueueTarget dialog_;
};

TEST_F(LoudnessScan, EachTrackMeasuresAsFfmpegMeasuresIt)
{
    // sox's gain -n brings the file's peak to the given dBFS.
    const auto noise = Make("noise.wav", "-r 44100 -c 2", "synth 6 pinknoise gain -n -10");
    const auto tone = Make("tone.wav", "-r 48000 -c 1", "synth 6 sine 997 gain -n -1");
    // ffmpeg meters a mono file as one channel; the burn sends it as two.
    const auto toneAsBurned = folder_ / "tone-stereo.wav";
    // The tone is metered by ffmpeg as the stereo file the burn would send, not as the mono
    // source.
    Run("sox " + ShellQuoted(tone.string()) + " -c 2 " + ShellQuoted(toneAsBurned.string()));
    std::vector<audio::SourceInfo> tracks{Track(noise), Track(tone)};
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::TrackLoudness), audio::PrescanResult::Done);
    EXPECT_GT(ProgressMessages(), 0);

    // Each measured track is paired with the file ffmpeg meters for it: the noise as is, the tone
    // as its stereo copy.
    for (const auto& [track, oracleFile] : {std::pair{tracks[0], noise}, std::pair{tracks[1], toneAsBurned}}) {
        const auto oracle = FfmpegLoudness("-i " + ShellQuoted(oracleFile.string()));
        ASSERT_TRUE(oracle) << "ffmpeg could not measure " << oracleFile;
        ASSERT_TRUE(track.loudness.known);
        EXPECT_NEAR(track.loudness.lufs, oracle->integratedLufs, kOracleLu) << oracleFile;
        EXPECT_NEAR(Db(track.loudness.truePeak), oracle->truePeakDb, kOracleTruePeakDb) << oracleFile;
        EXPECT_TRUE(track.peakKnown) << "the same pass finds the sample peak";
    }
}

TEST_F(LoudnessScan, AnAlbumIsMeasuredAsOneProgrammeEveryTime)
{
    const auto quiet = Make("quiet.wav", "-r 44100 -c 2", "synth 6 pinknoise gain -n -30");
    const auto loud = Make("loud.wav", "-r 44100 -c 2", "synth 6 pinknoise gain -n -6");
    const auto joined = folder_ / "joined.wav";
    // Given several inputs, sox joins them end to end, so ffmpeg meters the album as one
    // programme.
    Run("sox " + ShellQuoted(quiet.string()) + " " + ShellQuoted(loud.string()) + " " + ShellQuoted(joined.string()));
    std::vector<audio::SourceInfo> tracks{Track(quiet), Track(loud)};
    // This stored -5 LUFS is far from the real level; the check at the end proves it was replaced.
    tracks[0].loudness = {true, -5, 1.0};  // known from an earlier burn: measured again all the same
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::AlbumLoudness), audio::PrescanResult::Done);

    const auto oracle = FfmpegLoudness("-i " + ShellQuoted(joined.string()));
    ASSERT_TRUE(oracle);
    for (const auto& track : tracks) {
        ASSERT_TRUE(track.albumLoudness.known);
        EXPECT_NEAR(track.albumLoudness.lufs, oracle->integratedLufs, kOracleLu);
        EXPECT_NEAR(Db(track.albumLoudness.truePeak), oracle->truePeakDb, kOracleTruePeakDb)
            << "the album's is its loudest track's";
    }
    EXPECT_LT(tracks[0].loudness.lufs, -30) << "the quiet track's own level, measured anew";
}

TEST_F(LoudnessScan, ReplayGainTagsStandForAMeasureWhenAllowed)
{
    const auto one = Make("one.flac", "-r 44100 -c 2", "synth 3 pinknoise gain -n -20");
    const auto two = Make("two.flac", "-r 44100 -c 2", "synth 3 pinknoise gain -n -20");
    Run("metaflac --set-tag=REPLAYGAIN_TRACK_GAIN=-2.00 --set-tag=REPLAYGAIN_TRACK_PEAK=0.5"
        " --set-tag=REPLAYGAIN_ALBUM_GAIN=-3.00 " + ShellQuoted(one.string()));
    // File one has no album peak, file two no track gain; both name the same album gain.
    Run("metaflac --set-tag=REPLAYGAIN_ALBUM_GAIN=-3.00 --set-tag=REPLAYGAIN_ALBUM_PEAK=0.7 " +
        ShellQuoted(two.string()));

    std::vector<audio::SourceInfo> tracks{Track(one)};
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::TrackLoudness), audio::PrescanResult::Done);
    EXPECT_EQ(ProgressMessages(), 0) << "nothing was decoded";
    // The level is taken as -18 minus the tagged gain: -2.00 dB gives -16 LUFS, and the album's
    // -3.00 gives -15 below.
    EXPECT_DOUBLE_EQ(tracks[0].loudness.lufs, -16.0);
    EXPECT_DOUBLE_EQ(tracks[0].loudness.truePeak, 0.5);

    tracks = {Track(one), Track(two)};
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::AlbumLoudness), audio::PrescanResult::Done);
    EXPECT_EQ(ProgressMessages(), 0);
    EXPECT_DOUBLE_EQ(tracks[1].albumLoudness.lufs, -15.0);
    EXPECT_DOUBLE_EQ(tracks[1].albumLoudness.truePeak, 1.0) << "one file names no album peak: full scale is assumed";

    // Removing first leaves a single album gain of -9.00 in file two, so the two files now
    // disagree.
    Run("metaflac --remove-tag=REPLAYGAIN_ALBUM_GAIN --set-tag=REPLAYGAIN_ALBUM_GAIN=-9.00 " +
        ShellQuoted(two.string()));
    tracks = {Track(one), Track(two)};
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::AlbumLoudness), audio::PrescanResult::Done);
    EXPECT_GT(ProgressMessages(), 0) << "two albums' gains: the disc is measured";
    // Two files of pink noise with peaks at -20 dBFS, measured together, come out quieter than -20
    // LUFS.
    EXPECT_LT(tracks[0].albumLoudness.lufs, -20);

    tracks = {Track(one)};
    // With tags not allowed the tagged file is decoded and measured.
    ASSERT_EQ(Scan(tracks, audio::NormalizeMode::TrackLoudness, false), audio::PrescanResult::Done);
    EXPECT_GT(ProgressMessages(), 0) << "tags not allowed: measured";
    EXPECT_LT(tracks[0].loudness.lufs, -25);
}

}  // namespace
}  // namespace velomar::test
