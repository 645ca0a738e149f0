#pragma once
// What the burn session needs of a burn's worker threads: the level pre-scan,
// the producer and writer, and the way to stop them. The program's BurnJob
// stands behind it (JobWork); tests put in their own.
#include <functional>
#include <memory>

#include "burn/session/BurnOptions.h"

namespace velomar::burn {

class BurnWork {
public:
    virtual ~BurnWork() = default;

    // Starts the normalization pass; it ends with WM_PRESCAN_DONE or
    // WM_PRODUCER_ERROR. False when it could not start.
    virtual bool StartPrescan() = 0;
    // Hands each track's level results back to its layout entry, so a layout
    // burned again is not scanned again.
    virtual void StoreLevelsInLayout() = 0;
    // Starts the producer and the writer. False when they did not start; a
    // refusal has then posted WM_PRODUCER_ERROR.
    virtual bool StartBurn() = 0;
    // Sets the stop event and waits for every thread, so nothing fills the
    // queue or talks to the drive any longer; then empties the queue.
    virtual void StopAndJoin() = 0;
    // Sets the stop event and returns at once. Once every thread has ended
    // and the queue is empty, `ended` runs on a thread of the work's own.
    virtual void Stop(std::function<void()> ended) = 0;
    // Waits for threads that are ending by themselves (after success).
    virtual void Join() = 0;
};

}  // namespace velomar::burn
