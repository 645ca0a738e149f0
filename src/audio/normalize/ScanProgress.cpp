/*
 * Turns a track's source frames into CD bytes and posts them, added to the bytes of earlier
 * tracks, as WM_PRESCAN_PROGRESS with the job's total. StartTrack resets the per-track counts. Add
 * posts once at least five seconds at the track's rate have gone unposted. EndTrack posts the rest
 * and folds the track into earlierTracks_.
 */
#include "audio/normalize/ScanProgress.h"

#include "audio/pcm/SampleRateConverter.h"
#include "platform/MessageIds.h"

namespace velomar::audio {

namespace {

constexpr std::uint64_t kSecondsPerMessage = 5;
constexpr std::int64_t kCdBytesPerFrame = 4;

}  // namespace

ScanProgress::ScanProgress(platform::MessageTarget& dialog, std::int64_t totalBytes)
    : dialog_(dialog), totalBytes_(totalBytes)
{
}

void ScanProgress::StartTrack(std::uint32_t sampleRate)
{
    sampleRate_ = sampleRate;
    frames_ = 0;
    framesPosted_ = 0;
}

void ScanProgress::Add(std::uint64_t frames)
{
    frames_ += frames;
    if (frames_ - framesPosted_ >= kSecondsPerMessage * sampleRate_) {
        Post();
    }
}

void ScanProgress::EndTrack()
{
    if (frames_ > framesPosted_) {
        Post();
    }
    earlierTracks_ = Scanned();
    sampleRate_ = 0;
    frames_ = 0;
    framesPosted_ = 0;
}

// The track's frames as CD audio, so that the figures of tracks at
// different rates add up to their length on the disc.
std::int64_t ScanProgress::Scanned() const
{
    // For example, 96 000 frames at 48 000 Hz make 88 200 CD frames, which is 352 800 bytes.
    const auto cdFrames = static_cast<std::int64_t>(pcm::ConvertedFrameCount(frames_, sampleRate_));
    return earlierTracks_ + cdFrames * kCdBytesPerFrame;
}

void ScanProgress::Post()
{
    framesPosted_ = frames_;
    dialog_.Post(platform::Message{platform::WM_PRESCAN_PROGRESS,
                                   static_cast<std::intptr_t>(Scanned()),
                                   static_cast<std::intptr_t>(totalBytes_),
                                   {},
                                   {}});
}

}  // namespace velomar::audio
