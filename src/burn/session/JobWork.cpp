/*
 * Adapts a BurnJob to the BurnWork steps the session calls: prescan, storing the levels it found
 * back in the layout, burn, and stopping. Stopping either waits here or waits on a stopper thread
 * that reports through a callback. The free functions build the job's inputs. Track records are
 * copied from the layout entries, and options come from the settings and the burn choices.
 */
#include "burn/session/JobWork.h"

#include <algorithm>

#include "platform/AppPaths.h"

namespace velomar::burn {

std::vector<BurnTrack> BurnTracksFrom(const std::vector<layout::LayoutTrack*>& tracks)
{
    std::vector<BurnTrack> records;
    records.reserve(tracks.size());
    for (const auto* track : tracks) {
        records.push_back({track->title, track->artist, track->path, track->cdBytes, track->peak, track->scanValue,
                           track->peakKnown, track->lengthExact, track->range, track->cue});
    }
    return records;
}

BurnOptions BurnOptionsFrom(const app::Settings& settings, const BurnChoices& choices, bool writeCdText)
{
    BurnOptions options;
    options.simulate = choices.simulate;
    options.burnSpeed = choices.speedIndex;
    options.writeSpeedKb = choices.speedKb;
    options.burnProof = settings.burnProof != 0;
    options.checkBufferCapacity = settings.checkBufferCapacity != 0;
    options.writeCdText = writeCdText;
    options.normalize = choices.normalize;
    options.normalizeRatio = settings.normalizeRatio;
    options.minRatio = settings.minRatio;
    options.maxRatio = settings.maxRatio;
    options.normalizeAdvance = settings.normalizeAdvance;
    options.verify = settings.verifyAfterBurn != 0;
    // The device file path is filled in only for a burn that verifies.
    if (options.Verifies()) {
        options.deviceFile = platform::CurrentAppPaths().DeviceFile();
    }
    return options;
}

JobWork::JobWork(std::unique_ptr<BurnJob> job, std::vector<layout::LayoutTrack*> layoutTracks)
    : job_(std::move(job)), layoutTracks_(std::move(layoutTracks))
{
}

bool JobWork::StartPrescan()
{
    return job_->StartPrescan();
}

void JobWork::StoreLevelsInLayout()
{
    auto& records = job_->Tracks();
    // The shorter list bounds the copy, so if the sizes differ the extra entries are left
    // untouched.
    const auto count = std::min(records.size(), layoutTracks_.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Both the job's record and the layout entry are marked known, so records that
        // BurnTracksFrom builds again from this layout carry the levels.
        records[i].peakKnown = true;
        layoutTracks_[i]->scanValue = records[i].scanValue;
        layoutTracks_[i]->peak = records[i].peak;
        layoutTracks_[i]->peakKnown = true;
    }
}

// The pass has posted that it is done but may not have returned yet.
bool JobWork::StartBurn()
{
    job_->Join();
    return job_->StartBurn();
}

void JobWork::StopAndJoin()
{
    job_->Cancel();
    Join();
    // The queue is cleared after the join, so nothing that the ended threads queued is left over.
    job_->Queue().Clear();
}

void JobWork::Stop(std::function<void()> ended)
{
    job_->Cancel();
    // A stopper already running calls its own `ended`. A later Stop only repeats the cancel, and
    // its callback is dropped.
    if (stopper_.joinable()) {
        return;
    }
    stopper_ = std::jthread([this, ended = std::move(ended)] {
        job_->Join();
        job_->Queue().Clear();
        ended();
    });
}

// The job's threads are joined once: by the stopper when one runs.
void JobWork::Join()
{
    if (stopper_.joinable()) {
        stopper_.join();
    }
    job_->Join();
}

}  // namespace velomar::burn
