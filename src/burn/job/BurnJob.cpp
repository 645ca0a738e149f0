/*
 * Holds one burn's shared state and starts, counts and joins its threads. StartPrescan and
 * StartBurn both go through StartThreads, which wraps each body so that ThreadEnded decrements
 * running_ and sets idle_ when the last thread ends. mutex_ guards the window, log, cancel flag,
 * outcome, LBA and thread count, which threads read across each other.
 */
#include "burn/job/BurnJob.h"

#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "burn/job/BurnWriter.h"
#include "burn/job/FailureReport.h"

namespace velomar::burn {

BurnJob::BurnJob(std::vector<BurnTrack> tracks, AlbumTexts album, drive::BaseDriver& driver,
                 BurnOptions options, AudioWorkers workers)
    : tracks_(std::move(tracks)),
      album_(std::move(album)),
      driver_(driver),
      options_(options),
      workers_(std::move(workers)),
      queue_(stop_),
      failures_(std::make_unique<FailureReport>(stop_))
{
    for (const BurnTrack& track : tracks_) {
        // The total is fixed here from each track's pcmBytes.
        totalPcmBytes_ += track.pcmBytes;
    }
}

BurnJob::~BurnJob()
{
    // Cancel sets cancelRequested_ as well as the stop event, so a writer still running at
    // destruction ends as Cancelled and posts nothing.
    Cancel();
    Join();
}

void BurnJob::SetWindow(platform::MessageTarget& window)
{
    std::lock_guard lock(mutex_);
    window_ = &window;
    // The failure report gets the same target, so its failure messages reach this window.
    failures_->SetWindow(&window);
}

void BurnJob::SetLog(platform::MessageTarget* log)
{
    std::lock_guard lock(mutex_);
    log_ = log;
    failures_->SetLog(log);
}

platform::MessageTarget& BurnJob::Window() const
{
    std::lock_guard lock(mutex_);
    // StartThreads refuses while window_ is null, so a thread calling this finds it set.
    return *window_;
}

platform::MessageTarget* BurnJob::Log() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

bool BurnJob::StartPrescan()
{
    if (!workers_.prescan) {
        return false;
    }
    return StartThreads({[this] { RunPrescan(); }});
}

bool BurnJob::StartBurn()
{
    {
        std::lock_guard lock(mutex_);
        // Checked before LayoutFits so that a refused second start neither reports a layout
        // failure nor touches the outcome or producerIdle_.
        if (running_ > 0 || window_ == nullptr) {
            return false;
        }
    }
    if (!LayoutFits()) {
        return false;
    }
    std::vector<std::function<void()>> bodies;
    if (workers_.producer) {
        // Cleared before any thread exists, so a writer that stops early waits for the producer's
        // explanation; it is set again below if no thread starts.
        producerIdle_.Reset();
        bodies.emplace_back([this] { RunProducer(); });
    }
    bodies.emplace_back([this] { BurnWriter(*this).Run(); });
    if (!StartThreads(std::move(bodies))) {
        producerIdle_.Set();
        return false;
    }
    return true;
}

bool BurnJob::LayoutFits()
{
    if (tracks_.empty()) {
        failures_->Fail(app::LangString(app::kTextNoTracks));
    } else if (TrackCount() > kMaxDiscTracks) {
        failures_->Fail(app::LangFormat(app::kTextTooManyTracks, {std::int64_t{TrackCount()}}));
    } else {
        return true;
    }
    SetOutcome(WriterOutcome::Failed);
    return false;
}

void BurnJob::RunPrescan()
{
    workers_.prescan(*this, *failures_);
}

void BurnJob::RunProducer()
{
    workers_.producer(*this, *failures_);
    // Set whatever the body returned, so the writer's wait for an explanation ends as soon as the
    // producer is done.
    producerIdle_.Set();
}

bool BurnJob::StartThreads(std::vector<std::function<void()>> bodies)
{
    std::vector<std::jthread> finished;
    {
        std::lock_guard lock(mutex_);
        if (running_ > 0 || window_ == nullptr) {
            return false;
        }
        // Taken out under the lock and joined outside it, as in Join.
        finished = std::move(threads_);
        threads_.clear();
        // running_ gets the full count before any thread is created, so a body that ends at once
        // cannot bring it to zero and set idle_ while others are still starting.
        running_ = static_cast<int>(bodies.size());
        idle_.Reset();
    }
    // Threads of an earlier start have ended; joining them is immediate.
    finished.clear();
    // Held while threads are created so a concurrent Join cannot take threads_ halfway; an
    // early-ending thread blocks in ThreadEnded until all are created.
    std::lock_guard lock(mutex_);
    for (std::function<void()>& body : bodies) {
        threads_.emplace_back([this, run = std::move(body)] {
            run();
            ThreadEnded();
        });
    }
    return true;
}

void BurnJob::ThreadEnded()
{
    bool last = false;
    {
        std::lock_guard lock(mutex_);
        // Only the thread that brings running_ to zero sets idle_, and it does so outside the
        // lock.
        last = --running_ == 0;
    }
    if (last) {
        idle_.Set();
    }
}

void BurnJob::Cancel()
{
    {
        std::lock_guard lock(mutex_);
        // The flag is set before the event, so any thread woken by the stop already sees
        // CancelRequested as true and treats the stop as a cancel.
        cancelRequested_ = true;
    }
    stop_.Set();
}

void BurnJob::Join()
{
    std::vector<std::jthread> threads;
    {
        std::lock_guard lock(mutex_);
        // Threads are joined outside the lock because each one takes mutex_ in ThreadEnded;
        // joining while holding it would deadlock.
        threads = std::move(threads_);
        threads_.clear();
    }
    threads.clear();
}

bool BurnJob::CancelRequested() const
{
    std::lock_guard lock(mutex_);
    return cancelRequested_;
}

WriterOutcome BurnJob::Outcome() const
{
    std::lock_guard lock(mutex_);
    return outcome_;
}

void BurnJob::SetOutcome(WriterOutcome outcome)
{
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

std::string BurnJob::FailureText() const
{
    return failures_->Text();
}

std::int32_t BurnJob::CurrentLba() const
{
    std::lock_guard lock(mutex_);
    return currentLba_;
}

void BurnJob::SetCurrentLba(std::int32_t lba)
{
    // The writer thread updates this after each chunk, so it is guarded like the other shared
    // fields.
    std::lock_guard lock(mutex_);
    currentLba_ = lba;
}

}  // namespace velomar::burn
