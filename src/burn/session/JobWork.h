#pragma once
// The burn session's workers as the program runs them: a BurnJob made from
// the checked tracks of the layout, the album texts and the options chosen.
#include <memory>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "burn/job/BurnJob.h"
#include "burn/session/BurnWork.h"
#include "layout/LayoutTrack.h"

namespace velomar::burn {

// The job's records of the layout's tracks, with their cached levels.
std::vector<BurnTrack> BurnTracksFrom(const std::vector<layout::LayoutTrack*>& tracks);

// What the settings and the options page decide for one burn.
BurnOptions BurnOptionsFrom(const app::Settings& settings, const BurnChoices& choices, bool writeCdText);

class JobWork final : public BurnWork {
public:
    // `layoutTracks` are the layout entries the job's tracks came from, in
    // the same order; they must outlive this.
    JobWork(std::unique_ptr<BurnJob> job, std::vector<layout::LayoutTrack*> layoutTracks);

    bool StartPrescan() override;
    void StoreLevelsInLayout() override;
    bool StartBurn() override;
    void StopAndJoin() override;
    void Stop(std::function<void()> ended) override;
    void Join() override;

    BurnJob& Job() { return *job_; }

private:
    std::unique_ptr<BurnJob> job_;
    std::vector<layout::LayoutTrack*> layoutTracks_;
    // Waits for the job's threads after Stop; last, so it ends first.
    std::jthread stopper_;
};

}  // namespace velomar::burn
