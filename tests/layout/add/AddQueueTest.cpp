/*
 * Checks the add queue's worker using a recording listener, FakeProbes and two message queues that
 * receive the main window's and the log window's messages. Each test appends requests, takes the
 * delivered tracks from the main window queue and the log lines from the log queue, and compares
 * them with the probe calls FakeProbes recorded. The listener's events come from the worker
 * thread, so they are kept under a mutex and tests wait for a given count instead of reading them
 * at once. Holding a file in FakeProbes stops the worker inside a probe, so Adding, Pending and
 * DropPending can be checked while one request is in flight.
 */
#include "layout/add/AddQueue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include "FakeProbes.h"
#include "Receive.h"
#include "app/Texts.h"
#include "layout/add/AddQueueSources.h"
#include "support/TempFolder.h"

namespace velomar::layout::test {
namespace {

// Callbacks arrive on the worker thread while the test thread reads, so every access to events_
// goes through mutex_.
class RecordingListener final : public add::AddQueueListener {
public:
    void OnAddingChanged(bool adding) override { Record(adding ? "busy" : "idle"); }
    void OnFailuresLogged() override { Record("show log"); }

    // The events once there are `count` of them (or what came within the
    // hang guard).
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wake-ups; on timeout the shorter list is returned, so a
        // missing event fails the comparison instead of hanging the test.
        changed_.wait_for(lock, kHangGuard, [&] { return events_.size() >= count; });
        // Returns a copy taken under the lock, so events that arrive later do not change what the
        // test compares.
        return events_;
    }

private:
    void Record(std::string event)
    {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        // Notifying after the lock is released lets the woken waiter take mutex_ at once.
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
};

// Path only, with empty artist and album and checked set, following the positional order path,
// artist, album, checked used throughout these tests.
add::AddRequest Request(const std::filesystem::path& file)
{
    return add::AddRequest{file, {}, {}, true};
}

class AddQueueTest : public ::testing::Test {
protected:
    // Takes up to count log messages and stops at the first empty result from NextMessage, so a
    // short vector, not a hang, shows that fewer lines came.
    std::vector<platform::Message> LogLines(std::size_t count)
    {
        std::vector<platform::Message> lines;
        while (lines.size() < count) {
            auto line = NextMessage(log);
            if (!line) {
                break;
            }
            lines.push_back(std::move(*line));
        }
        return lines;
    }

    velomar::test::TempFolder folder;
    FakeProbes probes;
    platform::QueueTarget mainWindow;
    platform::QueueTarget log;
    RecordingListener listener;
};

TEST_F(AddQueueTest, ProbesFilesOneByOneInQueueOrderChosenByExtensionInAnyCase)
{
    add::AddQueue queue(mainWindow, &log, probes, &listener);
    // The first request carries its own artist, album and unchecked state; the other three come
    // from Request.
    queue.Append({add::AddRequest{folder / "b.wav", "Artist", "Album", false}, Request(folder / "a.MP3"),
                  Request(folder / "c.Wav"), Request(folder / "d.mp3")});

    const auto tracks = TakeTracks(mainWindow, 4);

    // Titles are file stems in request order, so the worker takes requests first in, first out.
    EXPECT_EQ(Titles(tracks), (std::vector<std::string>{"b", "a", "c", "d"}));
    // The probe is picked by extension regardless of case: .wav and .Wav go to the WAV probe, .MP3
    // and .mp3 to the MPEG probe.
    EXPECT_EQ(probes.Calls(), (std::vector<std::string>{"wav:b.wav", "mp3:a.MP3", "wav:c.Wav", "mp3:d.mp3"}));
    EXPECT_EQ(tracks.front()->artist, "Artist");
    EXPECT_EQ(tracks.front()->album, "Album");
    EXPECT_FALSE(tracks.front()->checked);
    EXPECT_TRUE(tracks.back()->checked);
    // The whole batch of four gives one busy and one idle, not a pair per file.
    EXPECT_EQ(listener.WaitFor(2), (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(queue.Delivered(), 4);
    EXPECT_FALSE(queue.Adding());
}

TEST_F(AddQueueTest, RefusesWhatItCannotUseWithoutOpeningItAndLogsOneLineEach)
{
    // Each entry fails a different way: a foreign extension, no extension, .mp3 not being the last
    // extension, a folder whose name ends in .mp3, a FIFO and a plain folder.
    velomar::test::WriteFile(folder / "notes.txt", "text");
    velomar::test::WriteFile(folder / "README", "text");
    velomar::test::WriteFile(folder / "song.mp3.bak", "old");
    std::filesystem::create_directory(folder / "album.mp3");
    std::filesystem::create_directory(folder / "Dropped Folder");
    // Opening a FIFO blocks until a writer comes: the worker must not try.
    ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), 0600), 0);
    const std::vector<std::filesystem::path> refused{folder / "notes.txt",    folder / "README",
                                                     folder / "song.mp3.bak", folder / "album.mp3",
                                                     folder / "pipe.wav",     folder / "Dropped Folder"};
    add::AddQueue queue(mainWindow, &log, probes, &listener);
    // Goes through the drop path, which receives folders as well as files.
    add::QueueDroppedFiles(queue, refused);

    const auto lines = LogLines(refused.size());

    ASSERT_EQ(lines.size(), refused.size());
    // Lines come in drop order, one per refused entry, each naming the full path.
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(lines[i].id, 1629);
        EXPECT_EQ(lines[i].lParam, 1);
        EXPECT_EQ(lines[i].text, app::LangFormat(app::kTextUnsupportedFormat, {refused[i].string()}));
    }
    // Refusals alone still make the worker busy and then idle, and the logged failures add show
    // log after that.
    EXPECT_EQ(listener.WaitFor(3), (std::vector<std::string>{"busy", "idle", "show log"}));
    // None of the six reached a probe, the FIFO included.
    EXPECT_TRUE(probes.Calls().empty());
    EXPECT_EQ(mainWindow.Pending(), 0u);
    EXPECT_EQ(queue.Delivered(), 0);
}

TEST_F(AddQueueTest, AFailedProbeIsLoggedAndTheWorkerGoesOnWithTheNextFile)
{
    probes.FailFile("bad.wav");
    add::AddQueue queue(mainWindow, &log, probes, &listener);
    queue.Append({Request(folder / "bad.wav"), Request(folder / "good.mp3")});

    const auto tracks = TakeTracks(mainWindow, 1);
    // The probe's error string becomes the log line's text unchanged.
    const auto lines = LogLines(1);

    EXPECT_EQ(Titles(tracks), std::vector<std::string>{"good"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "cannot probe bad.wav");
    EXPECT_EQ(listener.WaitFor(3), (std::vector<std::string>{"busy", "idle", "show log"}));
    // Delivered counts only the good track; the failed probe adds nothing.
    EXPECT_EQ(queue.Delivered(), 1);
}

TEST_F(AddQueueTest, WithoutALogWindowFailuresAreNotShown)
{
    // Without a log target, refusals are not shown and the listener never hears show log.
    add::AddQueue queue(mainWindow, nullptr, probes, &listener);
    queue.Append({Request(folder / "notes.txt"), Request(folder / "good.wav")});

    EXPECT_EQ(Titles(TakeTracks(mainWindow, 1)), std::vector<std::string>{"good"});
    // Waiting for the first busy and idle makes the next append start a fresh run.
    ASSERT_EQ(listener.WaitFor(2).size(), 2u);
    queue.Append(Request(folder / "next.wav"));

    EXPECT_EQ(Titles(TakeTracks(mainWindow, 1)), std::vector<std::string>{"next"});
    // A log window to show would have been shown on the way to the first idle.
    EXPECT_EQ(listener.WaitFor(4), (std::vector<std::string>{"busy", "idle", "busy", "idle"}));
}

TEST_F(AddQueueTest, DroppingPendingRequestsLeavesOnlyTheFileBeingProbed)
{
    // The worker blocks inside the probe of first.wav until release is set, so the other two
    // requests stay queued.
    probes.HoldFile("first.wav");
    add::AddQueue queue(mainWindow, &log, probes, &listener);
    queue.Append(
        {Request(folder / "first.wav"), Request(folder / "second.wav"), Request(folder / "third.mp3")});
    // Once reached is set, first.wav has already been taken off the queue.
    ASSERT_TRUE(probes.reached.WaitFor(kHangGuard));

    EXPECT_TRUE(queue.Adding());
    // DropPending returns how many it removed, here second.wav and third.mp3; the file in flight
    // is not counted.
    EXPECT_EQ(queue.DropPending(), 2u);
    EXPECT_EQ(queue.Pending(), 0u);
    // Releasing lets the held probe finish and post its track.
    probes.release.Set();

    EXPECT_EQ(Titles(TakeTracks(mainWindow, 1)), std::vector<std::string>{"first"});
    EXPECT_EQ(listener.WaitFor(2), (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(probes.Calls(), std::vector<std::string>{"wav:first.wav"});
}

TEST_F(AddQueueTest, WorkerTakesNewRequestsAfterIdlingAndEndsWithItsQueue)
{
    {
        add::AddQueue queue(mainWindow, &log, probes, &listener);
        queue.Append(Request(folder / "one.wav"));
        ASSERT_EQ(TakeTracks(mainWindow, 1).size(), 1u);
        ASSERT_EQ(listener.WaitFor(2).size(), 2u);
        // Appending after idle must wake the worker again, which gives a second busy and idle.
        queue.Append(Request(folder / "two.wav"));
        EXPECT_EQ(Titles(TakeTracks(mainWindow, 1)), std::vector<std::string>{"two"});
        EXPECT_EQ(listener.WaitFor(4), (std::vector<std::string>{"busy", "idle", "busy", "idle"}));
    }
    // Checked after the queue is gone: both files were probed and the destruction returned.
    EXPECT_EQ(probes.Calls().size(), 2u);
}

TEST_F(AddQueueTest, ChosenFilesAreQueuedInTheDialogsOrderAndNameTheNextSourceFolder)
{
    // No listener is passed here.
    add::AddQueue queue(mainWindow, &log, probes);
    // The returned path is the folder of the last chosen file, /music/c here.
    const auto next =
        add::QueueChosenFiles(queue, {"/music/a/one.wav", "/music/b/two.mp3", "/music/c/three.wav"}, "/music");

    EXPECT_EQ(Titles(TakeTracks(mainWindow, 3)), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(next, std::filesystem::path("/music/c"));
    // With no files chosen, the folder passed in comes back unchanged.
    EXPECT_EQ(add::QueueChosenFiles(queue, {}, "/music"), std::filesystem::path("/music"));
}

}  // namespace
}  // namespace velomar::layout::test
