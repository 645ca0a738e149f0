/*
 * Plays an AudioFeed on a PcmDevice from a worker thread and posts WM_BUFFER_DONE, with the
 * buffer's number and the generation given to Start, as each buffer is heard. Start stops any
 * earlier play before starting Run; Stop raises abort_, joins the thread and drops what the device
 * holds. Run fills a ring of up to kOutputBuffers buffers and writes them in slices. It counts as
 * heard what was written minus the device's delay, and retires each buffer once its end is heard.
 */
#include "platform/AudioOut.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/MessageIds.h"

namespace velomar::platform {

namespace {

// A tenth of a second per write keeps a stop and the position prompt.
constexpr std::int64_t kSliceFrames = 4410;
constexpr std::chrono::milliseconds kFeedWait(100);
// How often the position is read while the device plays what it holds.
constexpr std::chrono::milliseconds kPlayingPoll(20);

struct QueuedBuffer {
    std::vector<std::int16_t> samples;
    int number = 0;
    bool lastOfTrack = false;
    // A running total: with buffers of F frames the third ends at 3F.
    std::int64_t endFrame = 0;  // where it ends among the play's frames
};

}  // namespace

AudioOut::AudioOut(std::unique_ptr<PcmDevice> device, MessageTarget& notices)
    : device_(std::move(device)), notices_(notices)
{
}

AudioOut::~AudioOut()
{
    Stop();
}

void AudioOut::Start(std::uint64_t generation, std::shared_ptr<AudioFeed> feed)
{
    Stop();
    // Reset only after Stop has joined the old thread, since Stop sets it.
    abort_ = false;
    playedFrames_ = 0;
    thread_ = std::thread([this, generation, feed = std::move(feed)]() mutable { Run(generation, std::move(feed)); });
}

void AudioOut::Stop()
{
    {
        // Set under the lock so Run's predicate cannot miss it between checking and sleeping.
        std::lock_guard lock(waitMutex_);
        abort_ = true;
    }
    aborted_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
        device_->Drop();
    }
    playedFrames_ = 0;
}

std::string AudioOut::Finish()
{
    Stop();
    return device_->Finish();
}

void AudioOut::Run(std::uint64_t generation, std::shared_ptr<AudioFeed> feed)
{
    auto post = [&](int number, std::unique_ptr<BufferDone> done) {
        done->generation = generation;
        done->buffer = number;
        notices_.Post(Message{WM_BUFFER_DONE, number, static_cast<std::intptr_t>(generation), {},
                              Payload::Of(std::move(done))});
    };

    std::deque<QueuedBuffer> ring;  // written or not, but not yet heard
    // Buffers are numbered from 1; number 0 marks an ended feed or a failure.
    int nextNumber = 1;
    std::int64_t queuedFrames = 0;
    bool lastSeen = false;
    bool ended = false;
    auto take = [&](std::chrono::milliseconds wait) {
        std::vector<std::int16_t> samples(kBufferSamples);
        const AudioFeed::Result result = feed->Next(std::span<std::int16_t, kBufferSamples>(samples), wait);
        if (result.state == AudioFeed::State::Ended) {
            ended = true;
        }
        if (result.state != AudioFeed::State::Filled) {
            return;
        }
        queuedFrames += static_cast<std::int64_t>(kBufferFrames);
        ring.push_back({std::move(samples), nextNumber++, result.lastOfTrack, queuedFrames});
        lastSeen = result.lastOfTrack;
    };

    // Prefill before the first write.
    while (!abort_ && ring.size() < kOutputBuffers && !lastSeen && !ended) {
        take(kFeedWait);
    }

    std::int64_t written = 0;
    while (!abort_) {
        const auto unwritten =
            std::find_if(ring.begin(), ring.end(), [&](const QueuedBuffer& buffer) { return buffer.endFrame > written; });
        if (unwritten != ring.end()) {
            // With buffers of F frames the second ends at 2F; written F + 4410 gives offset 4410
            // and a slice of min(4410, F - 4410) frames.
            const std::int64_t offset = written - (unwritten->endFrame - static_cast<std::int64_t>(kBufferFrames));
            const std::int64_t frames = std::min(kSliceFrames, static_cast<std::int64_t>(kBufferFrames) - offset);
            const PcmWrite result = device_->Write(
                std::span<const std::int16_t>(unwritten->samples)
                    .subspan(static_cast<std::size_t>(offset) * 2, static_cast<std::size_t>(frames) * 2),
                abort_);
            if (!result.error.empty()) {
                auto failed = std::make_unique<BufferDone>();
                failed->feedEnded = true;
                failed->error = result.error;
                post(0, std::move(failed));
                return;
            }
            // The device may take less; the rest goes out on the next pass.
            written += result.frames;
        }
        // Written 8820 with a delay of 4410 means 4410 frames heard.
        const std::int64_t heard = std::max<std::int64_t>(0, written - device_->Delay());
        playedFrames_ = heard;
        while (!ring.empty() && ring.front().endFrame <= heard) {
            auto done = std::make_unique<BufferDone>();
            done->lastOfTrack = ring.front().lastOfTrack;
            post(ring.front().number, std::move(done));
            ring.pop_front();
        }
        if (ring.empty() && (lastSeen || ended)) {
            // A feed that ended without a last-of-track buffer gets one number-0 notice.
            if (!lastSeen) {
                auto done = std::make_unique<BufferDone>();
                done->feedEnded = true;
                post(0, std::move(done));
            }
            return;
        }
        const bool allWritten = unwritten == ring.end();
        // Unwritten data keeps the poll instant; with nothing queued the feed gets kFeedWait,
        // while buffers play it gets only kPlayingPoll so the position stays fresh.
        if (!lastSeen && !ended && ring.size() < kOutputBuffers) {
            // With everything written the wait for a block is the wait for the device.
            take(!allWritten ? std::chrono::milliseconds(0) : ring.empty() ? kFeedWait : kPlayingPoll);
        } else if (allWritten) {
            // Nothing to write or take: sleep until the next position read or a Stop.
            std::unique_lock lock(waitMutex_);
            aborted_.wait_for(lock, kPlayingPoll, [this] { return abort_.load(); });
        }
    }
}

}  // namespace velomar::platform
