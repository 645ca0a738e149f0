#pragma once
// Waiting until a drive is ready, with every answer to TEST UNIT READY
// classified: NOT READY while an operation runs or the disc spins up
// (02/04/xx) waits, a unit attention for a medium change or a reset (06/28,
// 06/29) asks again at once, no medium (02/3A) ends the wait, and any other
// sense is a failure that carries it (a deferred write error after
// SYNCHRONIZE CACHE among them). The burn's closing, the erase, the checks
// before a burn and the verifier all wait through this one loop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "drive/transport/ScsiDevice.h"

namespace velomar::platform {
class Event;
}

namespace velomar::drive::mmc {

enum class ReadyEnd {
    Ready,
    NoMedium,
    Failed,    // `answer` holds the refusal; without sense the command failed in transport
    TimedOut,  // still busy when the limit passed
    Stopped,   // the stop event was set
};

struct ReadyOutcome {
    ReadyEnd end = ReadyEnd::Failed;
    transport::ScsiResult answer;  // the last answer to TEST UNIT READY
};

struct ReadyPolling {
    std::chrono::milliseconds interval{1000};
    std::chrono::milliseconds limit{std::chrono::minutes(60)};
    // After each busy answer, with the drive's progress in 65536ths when it
    // tells one (sense-key-specific bytes 15-17).
    std::function<void(std::optional<std::uint16_t> progress)> onBusy;
};

// A drive that answers nothing but unit attentions is not left to do so
// forever: this many in a row are a failure.
inline constexpr int kUnitAttentionsInARow = 16;

ReadyOutcome WaitUntilReady(transport::CommandChannel& channel, const platform::Event& stop,
                            const ReadyPolling& polling);

// Takes the unit attentions a drive holds for the medium change or reset it
// has seen (06/xx on TEST UNIT READY), at most kUnitAttentionsInARow, so the
// commands after it get their own answer; a drive that is merely not ready
// is left as it is. Done when a drive is first looked at, as burners do
// before they ask a drive anything.
void ClearUnitAttentions(transport::CommandChannel& channel);

// The sense of a failed wait in words ("Write error (03/0C/00)"); empty
// when the drive gave none.
std::string FailureWords(const ReadyOutcome& outcome);

}  // namespace velomar::drive::mmc
