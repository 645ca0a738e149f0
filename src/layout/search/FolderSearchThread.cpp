#include "layout/search/FolderSearchThread.h"

#include <chrono>
#include <utility>

namespace velomar::layout::search {

namespace {

// How long the waiting thread waits on the finished event before it looks
// for messages again: the interval of a message loop, not a time-out.
constexpr std::chrono::milliseconds kDispatchInterval{10};

}  // namespace

FolderRun::FolderRun(Body body)
    : thread_([this, work = std::move(body)](std::stop_token stop) {
          work(stop);
          finished_.Set();
      })
{
}

FolderRun::~FolderRun()
{
    thread_.request_stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void FolderRun::StopAndWait(const DispatchPending& dispatch)
{
    thread_.request_stop();
    do {
        if (dispatch) {
            dispatch();
        }
    } while (!finished_.WaitFor(kDispatchInterval));
    thread_.join();
}

}  // namespace velomar::layout::search
