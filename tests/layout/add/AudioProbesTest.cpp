// The add worker and the search with the program's own probes on real files
// made here.
#include "layout/add/AddQueueAudioProbes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "Receive.h"
#include "app/Texts.h"
#include "layout/add/AddQueue.h"
#include "layout/search/FolderListing.h"
#include "layout/search/FolderSearch.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace velomar::layout::test {
namespace {

constexpr std::uint32_t kWatchDog = 409600;

// MPEG-1 Layer III frames at 128 kbit/s, 44 100 Hz, no padding: 417 bytes,
// 1 152 samples each.
std::string MpegFile(int frames)
{
    // A zero-filled frame with only its four header bytes set, repeated whole, so n frames give
    // 417 * n bytes; 200 frames make 83 400.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\x00';
    std::string bytes;
    for (int i = 0; i < frames; ++i) {
        bytes += frame;
    }
    return bytes;
}

class AudioProbesTest : public ::testing::Test {
protected:
    // A path in the temporary folder, with empty artist and album, checked.
    add::AddRequest Request(const std::string& name) const { return add::AddRequest{folder / name, {}, {}, true}; }

    velomar::test::TempFolder folder;
    // The program's own probes; the add queue and the search both use this object.
    add::AudioSourceProbes probes{kWatchDog};
    platform::QueueTarget mainWindow;
    platform::QueueTarget log;
};

TEST_F(AudioProbesTest, WorkerAddsA48000HzMonoWavWithTheRequestsTexts)
{
    velomar::test::WriteFile(folder / "tone.wav", velomar::test::SilentWav(48000, 1, 16, 96000));
    add::AddQueue queue(mainWindow, &log, probes);
    // Artist, album and checked come from the request, not from the file.
    queue.Append(add::AddRequest{folder / "tone.wav", "Imported Artist", "Imported Album", true});

    const auto tracks = TakeTracks(mainWindow, 1);

    ASSERT_EQ(tracks.size(), 1u);
    const auto& track = *tracks.front();
    // The title is the file stem.
    EXPECT_EQ(track.title, "tone");
    EXPECT_EQ(track.artist, "Imported Artist");
    EXPECT_EQ(track.album, "Imported Album");
    EXPECT_EQ(track.kind, TrackKind::Wav);
    EXPECT_EQ(track.sampleRate, 48000u);
    EXPECT_FALSE(track.stereo);
    // The format text is the mono text with the sample rate as its one argument.
    EXPECT_EQ(track.formatText, app::LangFormat(app::kTextMonoFormat, {std::int64_t{48000}}));
    EXPECT_TRUE(track.checked);
}

TEST_F(AudioProbesTest, WorkerLogsWhatTheProbesRefuseAndNeverOpensAFifo)
{
    // eight.wav differs from the other WAVs here only in its third argument, 8 instead of 16, and
    // is refused as an unsupported wave.
    velomar::test::WriteFile(folder / "eight.wav", velomar::test::SilentWav(44100, 2, 8, 1000));
    ASSERT_EQ(mkfifo((folder / "pipe.mp3").c_str(), 0600), 0);
    add::AddQueue queue(mainWindow, &log, probes);
    queue.Append({Request("eight.wav"), Request("missing.wav"), Request("pipe.mp3")});

    std::vector<std::string> lines;
    // ASSERT_TRUE ends the test at the first missing line instead of reading on.
    for (int i = 0; i < 3; ++i) {
        auto line = NextMessage(log);
        ASSERT_TRUE(line);
        lines.push_back(line->text);
    }

    // One line per request, in request order, each with the full path; the FIFO counts as an
    // unsupported format.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         app::LangFormat(app::kTextUnsupportedWave, {(folder / "eight.wav").string()}),
                         app::LangFormat(app::kTextCannotOpenFile, {(folder / "missing.wav").string()}),
                         app::LangFormat(app::kTextUnsupportedFormat, {(folder / "pipe.mp3").string()}),
                     }));
    // None of the three produced a track.
    EXPECT_EQ(mainWindow.Pending(), 0u);
}

TEST_F(AudioProbesTest, WorkerMeasuresAnMp3AndTitlesItByItsFileName)
{
    // The name has two dots; the title keeps everything before the last one.
    velomar::test::WriteFile(folder / "My Song.v2.mp3", MpegFile(100));
    add::AddQueue queue(mainWindow, &log, probes);
    queue.Append(Request("My Song.v2.mp3"));

    const auto tracks = TakeTracks(mainWindow, 1);

    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks.front()->title, "My Song.v2");
    EXPECT_EQ(tracks.front()->kind, TrackKind::Mpeg);
    // Adding measures the length, unlike the estimate in the next test.
    EXPECT_TRUE(tracks.front()->lengthExact);
    // 100 frames of 1 152 samples: 460 800 CD bytes, rounded up to 3 s.
    EXPECT_EQ(tracks.front()->cdBytes, 3 * disc::kCdBytesPerSecond);
}

TEST_F(AudioProbesTest, SearchAndListingEstimateRegularFilesAndPassFifosBy)
{
    velomar::test::WriteFile(folder / "Long.mp3", MpegFile(200));
    ASSERT_EQ(mkfifo((folder / "pipe.mp3").c_str(), 0600), 0);

    // The query looks for "long" in every field, which matches the file name Long.mp3 without
    // regard to case.
    auto search = search::StartFolderSearch(search::SearchParameters{folder.Path(), search::SearchQuery{"long", search::SearchField::All}}, 1,
                                    probes, mainWindow);
    std::vector<platform::Message> others;
    const auto found = TakeTracks(mainWindow, 1, &others);
    // The search is stopped and waited for before the listing starts on the same main window
    // queue.
    search->StopAndWait({});
    auto listing = search::StartFolderListing(folder.Path(), probes, mainWindow);
    const auto listed = TakeTracks(mainWindow, 1, &others);
    listing->StopAndWait({});

    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(listed.size(), 1u);
    for (const auto* track : {found.front().get(), listed.front().get()}) {
        EXPECT_EQ(track->title, "Long");
        // Search and listing rows arrive unchecked and with an estimated length, unlike added
        // tracks.
        EXPECT_FALSE(track->checked);
        EXPECT_FALSE(track->lengthExact);
        // 83 400 bytes are 200 estimated frames: 921 600 CD bytes, so 6 s.
        EXPECT_EQ(track->cdBytes, 6 * disc::kCdBytesPerSecond);
    }
    EXPECT_EQ(mainWindow.Pending(), 0u) << "the FIFO gave no row";
}

}  // namespace
}  // namespace velomar::layout::test
