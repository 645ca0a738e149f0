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
    static constexpr std::uint32_t kDefaultCapacity = 4 * 1024 * 1024;

    explicit WriteBuffer(std::uint32_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    std::uint32_t Capacity() const { return capacity_; }
    // A new buffer size; what it holds is thrown away.
    void Resize(std::uint32_t capacity);
    // The written bytes enter the buffer; speed in kB/s drains it.
    void Fill(std::uint64_t bytes, WriteClock::TimePoint now, unsigned kilobytesPerSecond);
    // The bytes not yet burnt at this moment.
    std::uint32_t Held(WriteClock::TimePoint now, unsigned kilobytesPerSecond);
    // Whether `bytes` more fit beside what the buffer holds at this moment.
    bool Fits(std::uint64_t bytes, WriteClock::TimePoint now, unsigned kilobytesPerSecond);
    // The burn is over: everything written is burnt or thrown away.
    void Empty();

private:
    void Drain(WriteClock::TimePoint now, unsigned kilobytesPerSecond);

    std::uint32_t capacity_;
    std::uint64_t held_ = 0;
    WriteClock::TimePoint drainedAt_{};
};

}  // namespace velomar::drive::emulated
