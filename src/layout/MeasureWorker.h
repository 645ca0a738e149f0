#pragma once
// Measures checked rows' exact lengths on a thread of its own, one at a time
// in the order they were asked for, so that checking a row (or Select All of
// hundreds) never holds up the window. Each answer is posted to the window as
// WM_MEASURE_DONE with the row's key; the window gives it to
// CdLayout::FinishMeasurement.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

#include "layout/CdLayout.h"
#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

namespace velomar::layout {

class MeasureWorker {
public:
    // The window must outlive the worker.
    MeasureWorker(TrackMeasurer measurer, platform::MessageTarget& window);
    // Stops after the file being measured; the rest is not measured.
    ~MeasureWorker();
    MeasureWorker(const MeasureWorker&) = delete;
    MeasureWorker& operator=(const MeasureWorker&) = delete;

    void Measure(std::uint64_t rowKey, LayoutTrack copy);
    // What CdLayout::SetMeasurementStarter takes.
    MeasurementStarter Starter();

private:
    void Work(std::stop_token stop);

    TrackMeasurer measurer_;
    platform::MessageTarget& window_;
    std::mutex mutex_;
    std::condition_variable_any arrived_;
    std::deque<std::pair<std::uint64_t, LayoutTrack>> queue_;
    std::jthread worker_;
};

}  // namespace velomar::layout
