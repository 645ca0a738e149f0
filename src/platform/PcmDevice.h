#pragma once
// Where the output thread sends CD audio (44 100 Hz, 16-bit, stereo): the
// sound card, or a file standing in for it. Only the output thread calls
// Write and Delay; Drop and Finish are called once it has ended.
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace velomar::platform {

struct PcmWrite {
    std::int64_t frames = 0;  // frames the device took
    std::string error;        // why it took none, when it failed
};

class PcmDevice {
public:
    virtual ~PcmDevice() = default;
    // Takes as many frames as the device has room for, waiting briefly for
    // room; stops waiting once `abort` is set.
    virtual PcmWrite Write(std::span<const std::int16_t> samples, const std::atomic<bool>& abort) = 0;
    // Frames taken but not yet heard.
    virtual std::int64_t Delay() = 0;
    // Forgets every frame not yet heard, ready for a new play.
    virtual void Drop() = 0;
    // Ends the device's work: a file gets its header. The text says why it failed.
    virtual std::string Finish() = 0;
};

}  // namespace velomar::platform
