/*
 * Runs the add queue. Producers append requests under the mutex and wake the worker, which takes
 * them one at a time in order, probes each and adds up the tracks delivered. When the queue
 * empties, the worker clears the adding flag and reports that, along with any logged failures, to
 * the listener before it waits again.
 */
#include "layout/add/AddQueue.h"

#include <iterator>
#include <utility>

#include "layout/add/AddQueueProbeRequest.h"

namespace velomar::layout::add {

AddQueue::AddQueue(platform::MessageTarget& mainWindow, platform::MessageTarget* logWindow,
                   SourceProbes& probes, AddQueueListener* listener)
    : mainWindow_(mainWindow),
      logWindow_(logWindow),
      probes_(probes),
      listener_(listener),
      worker_([this](std::stop_token stop) { Work(stop); })
{
}

AddQueue::~AddQueue()
{
    worker_.request_stop();
    worker_.join();
}

void AddQueue::Append(AddRequest request)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    arrived_.notify_one();
}

void AddQueue::Append(std::vector<AddRequest> requests)
{
    {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), std::make_move_iterator(requests.begin()),
                      std::make_move_iterator(requests.end()));
    }
    arrived_.notify_one();
}

std::size_t AddQueue::DropPending()
{
    std::deque<AddRequest> dropped;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out under the lock lets the dropped requests be destroyed after the
        // lock is released.
        dropped.swap(queue_);
    }
    return dropped.size();
}

std::size_t AddQueue::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void AddQueue::Work(std::stop_token stop)
{
    while (auto request = TakeNext(stop)) {
        Probe(*request);
    }
}

// The next request in queue order, waiting while there is none; empty once
// the worker is asked to stop.
std::optional<AddRequest> AddQueue::TakeNext(std::stop_token stop)
{
    std::unique_lock lock(mutex_);
    if (queue_.empty()) {
        GoIdle(lock);
    }
    // The wait returns on new work or on a stop request. A stop wins even when requests remain,
    // and those requests are left in the queue.
    arrived_.wait(lock, stop, [this] { return !queue_.empty(); });
    if (stop.stop_requested()) {
        return std::nullopt;
    }
    auto request = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // exchange reports only the change from idle to adding, so a long run of requests notifies the
    // listener once.
    if (!adding_.exchange(true) && listener_ != nullptr) {
        listener_->OnAddingChanged(true);
    }
    return request;
}

void AddQueue::GoIdle(std::unique_lock<std::mutex>& lock)
{
    const bool wasAdding = adding_.exchange(false);
    const bool showLog = std::exchange(failureLogged_, false);
    if (listener_ == nullptr || (!wasAdding && !showLog)) {
        return;
    }
    // The lock is released around the listener calls, so a callback that appends to or reads the
    // queue does not deadlock.
    lock.unlock();
    if (wasAdding) {
        listener_->OnAddingChanged(false);
    }
    if (showLog) {
        listener_->OnFailuresLogged();
    }
    lock.lock();
}

void AddQueue::Probe(const AddRequest& request)
{
    int delivered = 0;
    std::string error;
    const bool probed = ProbeRequest(request, probes_, mainWindow_, delivered, error);
    delivered_ += delivered;
    if (!probed) {
        LogFailure(std::move(error));
    }
}

void AddQueue::LogFailure(std::string text)
{
    if (logWindow_ == nullptr) {
        return;
    }
    logWindow_->Post(platform::Message{platform::WM_LOG_TEXT, 0, kLogLineError, std::move(text), {}});
    // The flag is set only when a log window exists, so without one the listener is never told
    // about failures.
    failureLogged_ = true;
}

}  // namespace velomar::layout::add
