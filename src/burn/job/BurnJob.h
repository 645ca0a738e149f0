#pragma once
// One burn of the CD layout onto a blank disc: the tracks and album texts,
// the options chosen for this burn, the recorder driver, and the threads that
// work on it (level pre-scan, producer, writer) with the queue between
// producer and writer and the stop event they all watch.
//
// Lifecycle, as the burn session drives it:
//   1. Make the job from the checked tracks, the album texts, the driver and
//      the options; SetWindow names the receiver of every message (the log
//      target is optional).
//   2. StartPrescan when normalizing; it ends with WM_PRESCAN_DONE, or with
//      WM_PRODUCER_ERROR after a failure.
//   3. StartBurn starts the producer and the writer together. The writer
//      ends with WM_BURN_DONE or WM_PRODUCER_ERROR; after a Cancel it ends
//      without a message.
//   4. After a failure or a cancel: Join, then empty the queue, then eject.
//      Joining first matters: a producer still filling after a failed write
//      would otherwise leave blocks behind.
// Every failure, whoever meets it, sets the stop event, and exactly one
// WM_PRODUCER_ERROR reaches the window per job. The destructor stops and
// joins whatever still runs, so a job is never freed under its threads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/SourceInfo.h"
#include "audio/pcm/PcmQueue.h"
#include "layout/CueTrack.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {
class BaseDriver;
}

namespace velomar::burn {

class FailureReport;

// A disc carries at most this many tracks; a longer layout is refused
// before the driver is filled.
inline constexpr int kMaxDiscTracks = 99;

struct BurnTrack {
    std::string title;      // cut to 259 characters where it is shown
    std::string performer;  // likewise
    std::filesystem::path path;
    // The track's length as CD audio (2352 bytes per sector), `cdBytes` of
    // the layout entry.
    std::int64_t pcmBytes = 0;
    // Level pre-scan results, starting from the layout entry's copy.
    std::int32_t peak = 0;
    std::int32_t scanValue = 0;  // 0: scale this track
    bool peakKnown = false;
    // The length was measured, not estimated: the producer then holds the
    // file to it.
    bool lengthExact = false;
    // A track of a CUE sheet: its stretch of the file, and what the sheet
    // says of it.
    std::optional<audio::SourceRange> range{};
    std::optional<layout::CueTrack> cue{};
};

struct AlbumTexts {
    std::string title;      // CD-Text of track 0
    std::string performer;  // likewise
};

// What the burn dialog's options and the settings decide for one burn.
struct BurnOptions {
    bool simulate = false;             // bSimulate
    int burnSpeed = 0;                 // BurnSpeed: index into 1x, 2x, 4x, 8x, 12x, maximum
    int writeSpeedKb = 0;              // BurnSpeedKb: the recorder's own speed, before BurnSpeed
    bool burnProof = false;            // BurnProof: buffer underrun protection
    bool checkBufferCapacity = false;  // CheckBufferCapacity: report the recorder's buffer fill
    bool writeCdText = false;          // bWriteCDText as the dialog left it
    bool normalize = false;            // bNormalize for this burn
    int normalizeRatio = 97;
    int minRatio = 90;
    int maxRatio = 99;
    int normalizeAdvance = 1;
    // MP3DecoderWatchDog: the most bytes passed over in a row without a frame.
    std::uint32_t mp3DecoderWatchDog = 409600;
    // VerifyAfterBurn: read the disc back after closing it and compare it
    // with what was sent. A simulation writes nothing and is never verified.
    bool verify = false;
    // Where the read offset that verifying finds is kept; empty: nowhere.
    std::filesystem::path deviceFile{};

    bool Verifies() const { return verify && !simulate; }
};

// How the writer thread ended.
enum class WriterOutcome {
    NotStarted,
    Running,
    Succeeded,
    Failed,     // WM_PRODUCER_ERROR was posted, by the writer or before it
    Cancelled,  // the session asked for the stop
};

class BurnJob;

// The bodies of the audio threads. The audio side provides them
// (DefaultAudioWorkers); a test may give its own producer that fills the
// queue by hand. Each returns 0 on success and -1 on failure or stop; a
// failing body reports its text through `messages` (WM_PRODUCER_ERROR, or a
// WM_LOG_TEXT line) and sets the job's stop event.
struct AudioWorkers {
    using Body = std::function<int(BurnJob& job, platform::MessageTarget& messages)>;
    Body prescan;
    Body producer;
};
AudioWorkers DefaultAudioWorkers();

class BurnJob {
public:
    BurnJob(std::vector<BurnTrack> tracks, AlbumTexts album, drive::BaseDriver& driver, BurnOptions options,
            AudioWorkers workers = DefaultAudioWorkers());
    ~BurnJob();
    BurnJob(const BurnJob&) = delete;
    BurnJob& operator=(const BurnJob&) = delete;

    // The receiver of every message of the job (the burn dialog or the
    // command line), and the log window when one is open. Set both before
    // starting a thread.
    void SetWindow(platform::MessageTarget& window);
    void SetLog(platform::MessageTarget* log);

    // Starts the level pre-scan. False when a thread of the job already runs.
    bool StartPrescan();
    // Starts the producer and the writer. A layout the disc cannot hold
    // (more than 99 tracks, or none) is refused here with WM_PRODUCER_ERROR
    // and no thread starts; false then, as when a thread already runs.
    bool StartBurn();

    // The session's cancel: sets the stop event; the threads end on their
    // own and the writer reports nothing. Returns at once.
    void Cancel();
    // Waits until every thread of the job has ended.
    void Join();
    // Set once no thread of the job runs any longer (set before the first
    // start), for a session that waits without blocking.
    const platform::Event& Idle() const { return idle_; }

    WriterOutcome Outcome() const;
    // The text of the job's failure, empty while there is none.
    std::string FailureText() const;

    // What the threads share.
    const std::vector<BurnTrack>& Tracks() const { return tracks_; }
    std::vector<BurnTrack>& Tracks() { return tracks_; }
    int TrackCount() const { return static_cast<int>(tracks_.size()); }
    const AlbumTexts& Album() const { return album_; }
    const BurnOptions& Options() const { return options_; }
    drive::BaseDriver& Driver() { return driver_; }
    std::int64_t TotalPcmBytes() const { return totalPcmBytes_; }
    audio::pcm::PcmQueue& Queue() { return queue_; }
    platform::Event& StopEvent() { return stop_; }
    const platform::Event& StopEvent() const { return stop_; }
    bool CancelRequested() const;

    // The LBA the writer writes next (the driver's first data LBA at the
    // start of data writing).
    std::int32_t CurrentLba() const;

private:
    friend class BurnWriter;
    void SetCurrentLba(std::int32_t lba);
    void SetOutcome(WriterOutcome outcome);
    bool StartThreads(std::vector<std::function<void()>> bodies);
    void RunPrescan();
    void RunProducer();
    // Refuses a layout the disc cannot hold; false after reporting why.
    bool LayoutFits();
    void ThreadEnded();
    platform::MessageTarget& Window() const;
    platform::MessageTarget* Log() const;
    FailureReport& Failures() { return *failures_; }

    std::vector<BurnTrack> tracks_;
    AlbumTexts album_;
    drive::BaseDriver& driver_;
    BurnOptions options_;
    AudioWorkers workers_;
    std::int64_t totalPcmBytes_ = 0;

    platform::Event stop_;
    audio::pcm::PcmQueue queue_;
    platform::Event idle_{true};

    mutable std::mutex mutex_;  // the fields below
    platform::MessageTarget* window_ = nullptr;
    platform::MessageTarget* log_ = nullptr;
    bool cancelRequested_ = false;
    WriterOutcome outcome_ = WriterOutcome::NotStarted;
    std::int32_t currentLba_ = 0;
    int running_ = 0;

    std::unique_ptr<FailureReport> failures_;
    // Set while no producer runs: the writer waits for it before it explains
    // a stop nobody asked for, so the producer's own text comes first.
    platform::Event producerIdle_{true};
    // Last: joined (by the destructor) before anything they use is gone.
    std::vector<std::jthread> threads_;
};

}  // namespace velomar::burn
