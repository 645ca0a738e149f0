/*
 * Queues track copies under a mutex and measures them one at a time on a jthread, posting each
 * result to the window as WM_MEASURE_DONE with the row key and, on success, the measured track.
 */
#include "layout/MeasureWorker.h"

#include "platform/MessageIds.h"

#include <memory>

namespace velomar::layout {

MeasureWorker::MeasureWorker(TrackMeasurer measurer, platform::MessageTarget& window)
    : measurer_(std::move(measurer)), window_(window), worker_([this](std::stop_token stop) { Work(stop); })
{
}

MeasureWorker::~MeasureWorker()
{
    worker_.request_stop();
    worker_.join();
}

void MeasureWorker::Measure(std::uint64_t rowKey, LayoutTrack copy)
{
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(rowKey, std::move(copy));
    }
    arrived_.notify_one();
}

MeasurementStarter MeasureWorker::Starter()
{
    return [this](std::uint64_t rowKey, LayoutTrack copy) { Measure(rowKey, std::move(copy)); };
}

void MeasureWorker::Work(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        std::pair<std::uint64_t, LayoutTrack> next;
        {
            std::unique_lock lock(mutex_);
            // The wait returns false when a stop is requested while the queue is empty, and that
            // ends the thread.
            if (!arrived_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                return;
            }
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        auto& [rowKey, track] = next;
        const bool measured = measurer_ && measurer_(track);
        platform::Message message;
        message.id = platform::WM_MEASURE_DONE;
        message.wParam = static_cast<std::intptr_t>(rowKey);
        // lParam 1 with the track as payload means measured; 0 with no payload means the measurer
        // failed or was missing.
        message.lParam = measured ? 1 : 0;
        if (measured) {
            track.lengthExact = true;
            message.record = platform::Payload::Of(std::make_unique<LayoutTrack>(std::move(track)));
        }
        window_.Post(std::move(message));
    }
}

}  // namespace velomar::layout
