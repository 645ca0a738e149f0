/*
 * Owns the worker thread of one extraction. Start builds an ExtractWorker on a new thread over
 * references to the job's members. The destructor cancels and joins before those members go.
 * FreeBytes fills in a missing free-space probe.
 */
#include "import/extract/ExtractJob.h"

#include "import/extract/ExtractFolder.h"
#include "import/extract/ExtractWorker.h"

namespace velomar::import {

ExtractJob::ExtractJob(drive::transport::ScsiTransport& transport, platform::MessageTarget& progressWindow,
                       platform::MessageTarget& ownerWindow, std::vector<ExtractTrack> tracks,
                       std::uint32_t discKey, ExtractPlace place)
    : transport_(transport),
      progressWindow_(progressWindow),
      ownerWindow_(ownerWindow),
      tracks_(std::move(tracks)),
      discKey_(discKey),
      place_(std::move(place))
{
    if (!place_.freeSpace) {
        place_.freeSpace = FreeBytes;
    }
}

ExtractJob::~ExtractJob()
{
    Cancel();
    Join();
}

void ExtractJob::Start()
{
    // A thread that has ended but was never joined still blocks a second Start.
    if (worker_.joinable()) {
        return;
    }
    // The event and result are cleared before the thread exists, so nothing from a previous run is
    // mixed in.
    finished_.Reset();
    extracted_ = {};
    worker_ = std::jthread([this] {
        ExtractWorker worker(ExtractWorker::Inputs{transport_, progressWindow_, ownerWindow_, tracks_, Folder(),
                                                   place_, reading_, extracted_, cancel_, finished_});
        worker.Run();
    });
}

void ExtractJob::Join()
{
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::filesystem::path ExtractJob::Folder() const
{
    return DiscFolder(place_.tempFolder, discKey_);
}

}  // namespace velomar::import
