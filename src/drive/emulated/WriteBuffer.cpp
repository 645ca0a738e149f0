/*
 * Tracks the buffer's fill as a byte count that drains lazily: every call first burns the bytes
 * that the elapsed write-clock time allows at the given speed, then acts.
 */
#include "drive/emulated/WriteBuffer.h"

#include <algorithm>

namespace velomar::drive::emulated {

void WriteBuffer::Fill(std::uint64_t bytes, WriteClock::TimePoint now, unsigned kilobytesPerSecond)
{
    Drain(now, kilobytesPerSecond);
    // Bytes past the capacity are dropped rather than refused.
    held_ = std::min<std::uint64_t>(held_ + bytes, capacity_);
}

std::uint32_t WriteBuffer::Held(WriteClock::TimePoint now, unsigned kilobytesPerSecond)
{
    Drain(now, kilobytesPerSecond);
    return static_cast<std::uint32_t>(held_);
}

void WriteBuffer::Resize(std::uint32_t capacity)
{
    capacity_ = capacity;
    held_ = 0;
}

bool WriteBuffer::Fits(std::uint64_t bytes, WriteClock::TimePoint now, unsigned kilobytesPerSecond)
{
    Drain(now, kilobytesPerSecond);
    return held_ + bytes <= capacity_;
}

void WriteBuffer::Empty()
{
    held_ = 0;
}

void WriteBuffer::Drain(WriteClock::TimePoint now, unsigned kilobytesPerSecond)
{
    // An empty buffer, or a clock that runs backwards, burns nothing. drainedAt_ only moves
    // forward, so idle time is never burnt later.
    if (held_ == 0 || now < drainedAt_) {
        drainedAt_ = std::max(drainedAt_, now);
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - drainedAt_);
    // kB/s are bytes per millisecond; rounded up, as the throttle rounds its
    // waits down, so a throttled wait always burns all its bytes.
    const std::uint64_t burnt =
        (static_cast<std::uint64_t>(elapsed.count()) * kilobytesPerSecond + 999) / 1000;
    held_ -= std::min(held_, burnt);
    drainedAt_ = now;
}

}  // namespace velomar::drive::emulated
