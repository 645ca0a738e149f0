#pragma once
// The recorder's write buffer as READ BUFFER CAPACITY reports it: what the
// host wrote fills it, and the laser drains it at the write speed as the
// write clock runs. A host faster than the laser finds it full; the model
// never blocks a write, so it only ever caps what it holds.
#include <cstdint>

#include "drive/emulated/WriteClock.h"

namespace velomar::drive::emulated {

class WriteBuffer {
public:
    static constexpr std::uint32_t kCapacity = 4 * 1024 * 1024;

    // The written bytes enter the buffer; speed in kB/s drains it.
    void Fill(std::uint64_t bytes, WriteClock::TimePoint now, unsigned kilobytesPerSecond);
    // The bytes not yet burnt at this moment.
    std::uint32_t Held(WriteClock::TimePoint now, unsigned kilobytesPerSecond);
    // The burn is over: everything written is burnt or thrown away.
    void Empty();

private:
    void Drain(WriteClock::TimePoint now, unsigned kilobytesPerSecond);

    std::uint64_t held_ = 0;
    WriteClock::TimePoint drainedAt_{};
};

}  // namespace velomar::drive::emulated
