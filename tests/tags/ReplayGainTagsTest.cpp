// The levels a file's tags give: the texts as the tools write them, and the
// tags read from files that the field's own tools tagged (mutagen for ID3v2
// TXXX frames and APE items in MP3, metaflac for FLAC, opusenc for Opus).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "tags/ReplayGainTags.h"

namespace velomar::test {
namespace {

// gain is nullopt where the text must be rejected.
struct GainCase {
    const char* text;
    std::optional<double> gain;
};

TEST(ReplayGainTags, GainTextsAsToolsWriteThem)
{
    // Accepted texts allow a sign, no space before dB, dB in any case, and surrounding spaces.
    // Rejected are empty text, a missing number, trailing words, non-finite values and -90 dB.
    const GainCase cases[] = {
        {"-6.20 dB", -6.2}, {"+1.50 dB", 1.5}, {"-3.1 db", -3.1}, {" 2 DB ", 2.0},  {"0.00 dB", 0.0},
        {"-6.20dB", -6.2},  {"", std::nullopt}, {"dB", std::nullopt}, {"loud", std::nullopt},
        {"-6.2 dB x", std::nullopt}, {"-90 dB", std::nullopt}, {"nan", std::nullopt}, {"inf dB", std::nullopt},
    };
    for (const auto& [text, gain] : cases) {
        const auto parsed = tags::ParseGainText(text);
        // Presence is asserted first, so a parse that wrongly gives nullopt stops before *parsed
        // is read.
        ASSERT_EQ(parsed.has_value(), gain.has_value()) << '"' << text << '"';
        if (gain) {
            EXPECT_DOUBLE_EQ(*parsed, *gain) << text;
        }
    }
}

TEST(ReplayGainTags, PeakAndR128Texts)
{
    EXPECT_DOUBLE_EQ(tags::ParsePeakText("0.988525").value(), 0.988525);
    EXPECT_DOUBLE_EQ(tags::ParsePeakText(" 1.2 ").value(), 1.2) << "a peak above full scale is what lossy files have";
    // Zero, negatives, empty text, words and 11 are rejected, while 1.2 is accepted.
    for (const char* bad : {"0", "-0.5", "", "peak", "11"}) {
        EXPECT_FALSE(tags::ParsePeakText(bad)) << bad;
    }
    // Q7.8 dB against -23 LUFS: 5 dB more against -18 LUFS.
    EXPECT_DOUBLE_EQ(tags::ParseR128GainText("-512").value(), -2.0 + 5.0);
    EXPECT_DOUBLE_EQ(tags::ParseR128GainText("0").value(), 5.0);
    EXPECT_DOUBLE_EQ(tags::ParseR128GainText("+256").value(), 6.0);
    // -5.5 is not an integer, and 40000 is beyond the 16-bit range of Q7.8.
    for (const char* bad : {"-5.5", "40000", "", "gain"}) {
        EXPECT_FALSE(tags::ParseR128GainText(bad)) << bad;
    }
}

class TaggedFiles : public ::testing::Test {
protected:
    // A nonzero exit fails the test, with the command and its output printed. In a void helper the
    // ASSERT returns only from Run, so the caller goes on.
    void Run(const std::string& commandLine) const
    {
        const auto result = RunProgram(commandLine, true);
        ASSERT_EQ(result.exitCode, 0) << commandLine << "\n" << result.output;
    }

    // Writes a one-second 440 Hz stereo tone at -6 dB with sox and returns its path; each call
    // rewrites the same file.
    std::string Wav() const
    {
        const std::string wav = (folder_ / "tone.wav").string();
        Run("sox -q -n -r 44100 -c 2 -b 16 " + ShellQuoted(wav) + " synth 1 sine 440 gain -6");
        return wav;
    }

    TempFolder folder_;
};

// One encoded MP3 is copied to three names before tagging, so the files differ only in their tags:
// TXXX frames, an APE item, or nothing at all.
TEST_F(TaggedFiles, Id3TxxxFramesInAnyCaseAndApeItems)
{
    const std::string mp3 = (folder_ / "tagged.mp3").string();
    const std::string plain = (folder_ / "plain.mp3").string();
    const std::string ape = (folder_ / "ape.mp3").string();
    Run("lame --quiet " + ShellQuoted(Wav()) + " " + ShellQuoted(mp3));
    Run("cp " + ShellQuoted(mp3) + " " + ShellQuoted(plain) + " && cp " + ShellQuoted(mp3) + " " + ShellQuoted(ape));
    // TXXX encoding 3 is UTF-8. The descriptions are in lower, upper and mixed case, and all three
    // must be found.
    Run("/usr/bin/python3 -c " + ShellQuoted("import sys\n"
                                    "from mutagen.id3 import ID3, TXXX\n"
                                    "t = ID3()\n"
                                    "t.add(TXXX(encoding=3, desc='replaygain_track_gain', text=['-6.20 dB']))\n"
                                    "t.add(TXXX(encoding=3, desc='REPLAYGAIN_TRACK_PEAK', text=['0.988525']))\n"
                                    "t.add(TXXX(encoding=3, desc='REPLAYGAIN_ALBUM_GAIN', text=['-7.00 dB']))\n"
                                    "t.save(sys.argv[1])\n") +
        " " + ShellQuoted(mp3));
    Run("/usr/bin/python3 -c " + ShellQuoted("import sys\n"
                                    "from mutagen.apev2 import APEv2\n"
                                    "t = APEv2()\n"
                                    "t['Replaygain_Track_Gain'] = '+2.50 dB'\n"
                                    "t.save(sys.argv[1])\n") +
        " " + ShellQuoted(ape));

    const auto tagged = tags::ReadReplayGainTags(mp3);
    ASSERT_TRUE(tagged.track);
    EXPECT_DOUBLE_EQ(tagged.track->gainDb, -6.2);
    EXPECT_DOUBLE_EQ(tagged.track->peak.value_or(0), 0.988525);
    ASSERT_TRUE(tagged.album);
    EXPECT_DOUBLE_EQ(tagged.album->gainDb, -7.0);
    EXPECT_FALSE(tagged.album->peak) << "no album peak was written";

    const auto fromApe = tags::ReadReplayGainTags(ape);
    ASSERT_TRUE(fromApe.track);
    EXPECT_DOUBLE_EQ(fromApe.track->gainDb, 2.5);

    const auto untagged = tags::ReadReplayGainTags(plain);
    EXPECT_FALSE(untagged.track);
    EXPECT_FALSE(untagged.album);
}

// metaflac sets only the album gain and peak. opusenc sets an R128 track gain and an album gain
// that is not a number.
TEST_F(TaggedFiles, VorbisCommentsOfFlacAndR128GainsOfOpus)
{
    const std::string wav = Wav();
    const std::string flac = (folder_ / "tagged.flac").string();
    const std::string opus = (folder_ / "tagged.opus").string();
    Run("flac -s -f -o " + ShellQuoted(flac) + " " + ShellQuoted(wav));
    // The escaped space keeps "-4.25 dB" as one shell argument.
    Run("metaflac --set-tag=REPLAYGAIN_ALBUM_GAIN=-4.25\\ dB --set-tag=REPLAYGAIN_ALBUM_PEAK=0.5 " + ShellQuoted(flac));
    Run("opusenc --quiet --comment R128_TRACK_GAIN=-512 --comment R128_ALBUM_GAIN=bad " + ShellQuoted(wav) + " " +
        ShellQuoted(opus));

    const auto fromFlac = tags::ReadReplayGainTags(flac);
    EXPECT_FALSE(fromFlac.track);
    ASSERT_TRUE(fromFlac.album);
    EXPECT_DOUBLE_EQ(fromFlac.album->gainDb, -4.25);
    EXPECT_DOUBLE_EQ(fromFlac.album->peak.value_or(0), 0.5);

    const auto fromOpus = tags::ReadReplayGainTags(opus);
    ASSERT_TRUE(fromOpus.track);
    // -512 in Q7.8 is -2 dB against -23 LUFS, which is 3 dB against -18 LUFS.
    EXPECT_DOUBLE_EQ(fromOpus.track->gainDb, 3.0);
    EXPECT_FALSE(fromOpus.track->peak);
    EXPECT_FALSE(fromOpus.album) << "a gain that is not a number counts as absent";
}

}  // namespace
}  // namespace velomar::test
