#pragma once
// Notices a disc put into or taken out of the import dialog's reader while
// the dialog is open. A thread asks the drive with TEST UNIT READY every
// interval, waiting on its stop event in between, and posts
// WM_MEDIA_CHANGED (1 inserted, 0 removed) when the answer changes, or when
// the drive reports that its medium may have changed (UNIT ATTENTION), which
// catches a disc swapped between two polls.
#include <chrono>
#include <thread>

#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::drive {
namespace transport {
class CommandChannel;
}
}

namespace velomar::import {

// Whether the reader holds a disc now, by TEST UNIT READY: only a drive that
// says so has none.
bool MediumPresent(drive::transport::CommandChannel& reader);

class MediaWatcher {
public:
    // Polls `reader` until destroyed; `mediumPresent` is what MediumPresent
    // said before the dialog last read the disc. Reader and target must outlive the watcher.
    MediaWatcher(drive::transport::CommandChannel& reader, platform::MessageTarget& dialog, bool mediumPresent,
                 std::chrono::milliseconds interval);
    // Stops and joins the thread; it ends within one command.
    ~MediaWatcher();
    MediaWatcher(const MediaWatcher&) = delete;
    MediaWatcher& operator=(const MediaWatcher&) = delete;

    static constexpr std::chrono::milliseconds kDefaultInterval{1000};

private:
    void Watch();

    drive::transport::CommandChannel& reader_;
    platform::MessageTarget& dialog_;
    bool present_;
    std::chrono::milliseconds interval_;
    platform::Event stop_;
    std::jthread thread_;  // last: started when everything it uses is ready
};

}  // namespace velomar::import
