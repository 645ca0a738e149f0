/*
 * Checks what probing an MPEG file puts on the layout: a measured track with tag texts, length,
 * format text and flags, or, on failure, only an error text. The fixture writes files into a
 * temporary folder, calls ProbeMpegFile with a queue target, a delivery counter and an error
 * string, and takes the posted LayoutTrack back out of that queue. Probing posts its message
 * without waiting. EstimateMpegFile sends its message and blocks until a reply, so its test
 * answers from a second thread.
 */
#include "audio/MpegStreamProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "MpegFixtures.h"
#include "audio/MpegStreamWalk.h"
#include "layout/LayoutTrack.h"
#include "support/TempFolder.h"
#include "support/Id3v2Tag.h"

namespace velomar::audio {
namespace {

using test::Id3v2Tag;
using test::SyncSafe;

using namespace std::chrono_literals;

class ProbeTest : public ::testing::Test {
protected:
    // The track the probe posted, or nothing.
    std::unique_ptr<layout::LayoutTrack> TakePosted()
    {
        // TryNext returns nothing on an empty queue, so a failed probe yields null here instead of
        // blocking the test.
        auto received = mainWindow_.TryNext();
        if (!received) {
            return nullptr;
        }
        // Every message checked here carries id 1234; IsSent false means it was posted, so no
        // reply is awaited.
        EXPECT_EQ(received->message.id, 1234);
        EXPECT_FALSE(received->IsSent());
        return received->message.record.Take<layout::LayoutTrack>();
    }

    bool Probe(const std::filesystem::path& path, bool checked = true)
    {
        // delivered_ and error_ are fixture members, so within one test they carry over from probe
        // to probe.
        return ProbeMpegFile(path, checked, mainWindow_, delivered_, kDefaultWatchDog, error_);
    }

    test::TempFolder folder_;
    platform::QueueTarget mainWindow_;
    int delivered_ = 0;
    std::string error_;
    // 1225 frames of 1152 samples are 1 411 200 samples, exactly 32 seconds at 44 100 Hz.
    const std::string frames_ = test::Repeat(test::Mpeg1Frame128k(), 1225);
};

TEST_F(ProbeTest, PostsAMeasuredTrackNamedByItsTag)
{
    const auto path = folder_ / "track.mp3";
    // The title holds a two-byte letter, so tag text must reach the track as UTF-8 unchanged.
    test::WriteFile(path, Id3v2Tag({{"TIT2", "Título"}, {"TPE1", "Artist"}, {"TALB", "Album"}}) + frames_);
    ASSERT_TRUE(Probe(path)) << error_;
    EXPECT_EQ(delivered_, 1);
    const auto track = TakePosted();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Título");
    EXPECT_EQ(track->artist, "Artist");
    EXPECT_EQ(track->album, "Album");
    EXPECT_EQ(track->path, path);
    // 1 225 frames are exactly 32 seconds; a whole second more on the layout.
    EXPECT_EQ(track->cdBytes, 33 * 176400);
    EXPECT_TRUE(track->lengthExact);
    EXPECT_TRUE(track->checked);
    EXPECT_TRUE(track->stereo);
    EXPECT_EQ(track->sampleRate, 44100U);
    EXPECT_EQ(track->kind, layout::TrackKind::Mpeg);
    // Tabs and newlines lay the format out as three rows of two columns; the frame count comes
    // from walking every frame.
    EXPECT_EQ(track->formatText, "Version 1\tLayer III\n128kbit\t\t1225frames\n44100Hz\t\tJoint stereo");
    EXPECT_FALSE(track->peakKnown);
}

TEST_F(ProbeTest, TitleFallsBackToTheFileNameAndLongTextsAreCut)
{
    const auto untagged = folder_ / "My.Song.mp3";
    test::WriteFile(untagged, frames_);
    // The second argument is copied straight to track->checked.
    ASSERT_TRUE(Probe(untagged, false)) << error_;
    auto track = TakePosted();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "My.Song");
    EXPECT_TRUE(track->artist.empty());
    EXPECT_FALSE(track->checked);

    // 258 ASCII letters and a two-byte letter: the letter would end past 259.
    const std::string longTitle = std::string(258, 'a') + "é";
    const std::string longArtist(400, 'b');
    const auto tagged = folder_ / "long.mp3";
    test::WriteFile(tagged, Id3v2Tag({{"TIT2", longTitle}, {"TPE1", longArtist}}) + frames_);
    ASSERT_TRUE(Probe(tagged)) << error_;
    track = TakePosted();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, std::string(258, 'a'));
    // Plain ASCII is cut at exactly 259 bytes; a cut only moves back when it would split a
    // multi-byte letter.
    EXPECT_EQ(track->artist, std::string(259, 'b'));
    // Both probes above were delivered, so the counter reads 2, not 1.
    EXPECT_EQ(delivered_, 2);
}

TEST_F(ProbeTest, FailureDeliversNothing)
{
    const auto missing = folder_ / "missing.mp3";
    EXPECT_FALSE(Probe(missing));
    EXPECT_EQ(error_, "Can't open file " + missing.string() + ".");

    const auto noise = folder_ / "noise.mp3";
    test::WriteFile(noise, std::string(5000, 'x'));
    EXPECT_FALSE(Probe(noise));
    EXPECT_EQ(error_, "File read error while decoding. (File: " + noise.string() + ")\n");

    EXPECT_EQ(delivered_, 0);
    // A failed probe leaves nothing queued, so no half-filled track reaches the layout.
    EXPECT_EQ(mainWindow_.Pending(), 0U);
}

TEST_F(ProbeTest, EstimateSendsAnUncheckedTrackSizedFromTheFileLength)
{
    const auto path = folder_ / "found.mp3";
    const std::string tag = Id3v2Tag({{"TIT2", "Found"}});
    // The bytes after the tag are not frames at all: estimating never parses them and sizes the
    // track from the file length alone.
    std::string bytes = tag + std::string(100000, 'x');
    test::WriteFile(path, bytes);

    std::unique_ptr<layout::LayoutTrack> track;
    // EstimateMpegFile sends and waits for an answer, so without this receiver the call below
    // would never return; Next gives up after ten seconds.
    std::jthread receiver([&] {
        auto received = mainWindow_.Next(10s);
        ASSERT_TRUE(received);
        EXPECT_TRUE(received->IsSent());
        EXPECT_EQ(received->message.id, 1234);
        track = received->message.record.Take<layout::LayoutTrack>();
        // The reply releases the waiting EstimateMpegFile.
        received->Reply(1);
    });
    EstimateMpegFile(path, bytes.size(), mainWindow_);
    // Joining before reading track keeps the write made on the receiver thread ordered before the
    // checks.
    receiver.join();

    ASSERT_TRUE(track);
    // 100 000 bytes behind the tag: 239 frames of 417 bytes, 4 608 CD bytes
    // each, 1 101 312 bytes: 6 whole seconds, shown as 7.
    EXPECT_EQ(track->cdBytes, 7 * 176400);
    EXPECT_FALSE(track->lengthExact);
    EXPECT_FALSE(track->checked);
    // An estimate is marked as unprobed, so later code can tell it from a measured track.
    EXPECT_EQ(track->kind, layout::TrackKind::UnprobedMpeg);
    EXPECT_EQ(track->title, "Found");
    EXPECT_TRUE(track->formatText.empty());
}

}  // namespace
}  // namespace velomar::audio
