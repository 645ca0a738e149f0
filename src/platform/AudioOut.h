#pragma once
// The player's audio output: an output thread per play takes one-second
// buffers from a feed, holds a ring of at most ten of them ahead of what is
// heard, writes them to the device and posts a buffer-done notice
// (WM_BUFFER_DONE) for each buffer once it has been heard. The first ten
// buffers (or fewer, up to the track's last) are gathered before anything is
// written, so a stop while priming plays nothing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "platform/Messages.h"
#include "platform/PcmDevice.h"

namespace velomar::platform {

inline constexpr std::size_t kOutputBuffers = 10;
inline constexpr std::size_t kBufferFrames = 44100;
inline constexpr std::size_t kBufferSamples = 2 * kBufferFrames;
inline constexpr std::int64_t kBytesPerFrame = 4;

// Where the output thread's buffers come from: the player's block list.
class AudioFeed {
public:
    enum class State {
        Filled,  // the buffer holds the next second
        NotYet,  // nothing arrived within the wait
        Ended,   // nothing more will come: stopped, or the producer has ended
    };
    struct Result {
        State state = State::NotYet;
        bool lastOfTrack = false;
    };
    virtual ~AudioFeed() = default;
    // Fills `buffer` (zeroed first) with the next second, waiting up to `wait`.
    virtual Result Next(std::span<std::int16_t, kBufferSamples> buffer, std::chrono::milliseconds wait) = 0;
};

// The record of a WM_BUFFER_DONE notice; the message's first parameter is the
// buffer's number (counting from 1 in each play), the second the play's
// generation.
struct BufferDone {
    std::uint64_t generation = 0;
    int buffer = 0;
    bool lastOfTrack = false;  // the buffer carried the track's last block
    // No buffer: the feed ended without the track's last block (the producer
    // failed or found nothing to play) and all that came has been heard.
    bool feedEnded = false;
    std::string error;  // the device failed; the play is over
};

class AudioOut {
public:
    AudioOut(std::unique_ptr<PcmDevice> device, MessageTarget& notices);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Starts the output thread of a play; a play still running is stopped first.
    void Start(std::uint64_t generation, std::shared_ptr<AudioFeed> feed);
    // Ends the play: the thread ends, and what is queued in the device is dropped.
    void Stop();
    // Bytes of CD audio heard since Start: frames written less the device's delay.
    std::int64_t PlayedBytes() const { return playedFrames_.load() * kBytesPerFrame; }
    // Ends the device's work once no play runs; the text says why it failed.
    std::string Finish();

private:
    void Run(std::uint64_t generation, std::shared_ptr<AudioFeed> feed);

    std::unique_ptr<PcmDevice> device_;
    MessageTarget& notices_;
    std::atomic<bool> abort_{false};
    std::atomic<std::int64_t> playedFrames_{0};
    std::mutex waitMutex_;
    std::condition_variable aborted_;
    std::thread thread_;
};

}  // namespace velomar::platform
