/*
 * Checks ProbeMpegFile, which measures an MPEG file and reads its ID3v2 texts into a ProbedSource,
 * and EstimateMpegFile, which sizes a source from its file length alone. Sources are built from an
 * ID3v2 tag followed by 1 225 frames of 128 kbit/s at 44.1 kHz. The tests check lengths, the title
 * fallback, text cutting and the errors for missing or non-MPEG files.
 */
#include "audio/mpeg/MpegStreamProbe.h"

#include <gtest/gtest.h>

#include <string>

#include "MpegFixtures.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "support/TempFolder.h"
#include "support/Id3v2Tag.h"

namespace velomar::audio::mpeg {
namespace {

using test::Id3v2Tag;
using test::SyncSafe;

class ProbeTest : public ::testing::Test {
protected:
    bool Probe(const std::filesystem::path& path)
    {
        // Resets the result, so nothing from an earlier probe survives into the next check.
        probed_ = ProbedSource{};
        return ProbeMpegFile(path, kDefaultWatchDog, probed_, error_);
    }

    test::TempFolder folder_;
    ProbedSource probed_;
    std::string error_;
    const std::string frames_ = test::Repeat(test::Mpeg1Frame128k(), 1225);
};

TEST_F(ProbeTest, MeasuresTheSourceAndNamesItByItsTag)
{
    const auto path = folder_ / "track.mp3";
    test::WriteFile(path, Id3v2Tag({{"TIT2", "Título"}, {"TPE1", "Artist"}, {"TALB", "Album"}}) + frames_);
    ASSERT_TRUE(Probe(path)) << error_;
    EXPECT_EQ(probed_.texts.title, "Título");
    EXPECT_EQ(probed_.texts.artist, "Artist");
    EXPECT_EQ(probed_.texts.album, "Album");
    const SourceInfo* track = &probed_.source;
    EXPECT_EQ(track->path, path);
    // 1 225 frames are exactly 32 seconds; a whole second more on the layout.
    EXPECT_EQ(track->cdBytes, 33 * 176400);
    EXPECT_TRUE(track->lengthExact);
    EXPECT_TRUE(track->stereo);
    EXPECT_EQ(track->sampleRate, 44100U);
    EXPECT_EQ(track->kind, SourceKind::Mpeg);
    EXPECT_EQ(track->formatText, "Version 1\tLayer III\n128kbit\t\t1225frames\n44100Hz\t\tJoint stereo");
    // The probe measures frames but does not scan audio levels, so no peak is known.
    EXPECT_FALSE(track->peakKnown);
}

TEST_F(ProbeTest, TitleFallsBackToTheFileNameAndLongTextsAreCut)
{
    const auto untagged = folder_ / "My.Song.mp3";
    test::WriteFile(untagged, frames_);
    ASSERT_TRUE(Probe(untagged)) << error_;
    // Without a tag the title is the file name without its last extension, so "My.Song.mp3" gives
    // "My.Song".
    EXPECT_EQ(probed_.texts.title, "My.Song");
    EXPECT_TRUE(probed_.texts.artist.empty());

    // 258 ASCII letters and a two-byte letter: the letter would end past 259.
    const std::string longTitle = std::string(258, 'a') + "é";
    const std::string longArtist(400, 'b');
    const auto tagged = folder_ / "long.mp3";
    test::WriteFile(tagged, Id3v2Tag({{"TIT2", longTitle}, {"TPE1", longArtist}}) + frames_);
    ASSERT_TRUE(Probe(tagged)) << error_;
    // Texts are cut to at most 259 bytes on a character boundary. The two-byte letter would end at
    // byte 260, so it is dropped whole.
    EXPECT_EQ(probed_.texts.title, std::string(258, 'a'));
    // Plain ASCII is cut at exactly 259 bytes.
    EXPECT_EQ(probed_.texts.artist, std::string(259, 'b'));
}

TEST_F(ProbeTest, FailureNamesTheFile)
{
    const auto missing = folder_ / "missing.mp3";
    EXPECT_FALSE(Probe(missing));
    EXPECT_EQ(error_, "Can't open file " + missing.string() + ".");

    const auto noise = folder_ / "noise.mp3";
    test::WriteFile(noise, std::string(5000, 'x'));
    EXPECT_FALSE(Probe(noise));
    EXPECT_EQ(error_, "The file " + noise.string() + " holds no MPEG audio: no 3 frame headers in a row agree.");
}

TEST_F(ProbeTest, EstimateSizesTheSourceFromTheFileLength)
{
    const auto path = folder_ / "found.mp3";
    const std::string tag = Id3v2Tag({{"TIT2", "Found"}});
    std::string bytes = tag + std::string(100000, 'x');
    test::WriteFile(path, bytes);

    // Only the file length is used: the 'x' bytes behind the tag are never parsed, yet a length
    // still comes out.
    const ProbedSource estimated = EstimateMpegFile(path, bytes.size());
    // 100 000 bytes behind the tag: 239 frames of 417 bytes, 4 608 CD bytes
    // each, 1 101 312 bytes: 6 whole seconds, shown as 7.
    EXPECT_EQ(estimated.source.cdBytes, 7 * 176400);
    EXPECT_FALSE(estimated.source.lengthExact);
    // The estimate is marked unprobed and inexact, and it leaves the format text empty.
    EXPECT_EQ(estimated.source.kind, SourceKind::UnprobedMpeg);
    EXPECT_EQ(estimated.source.path, path);
    EXPECT_EQ(estimated.texts.title, "Found");
    EXPECT_TRUE(estimated.source.formatText.empty());
}

}  // namespace
}  // namespace velomar::audio::mpeg
