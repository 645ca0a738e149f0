/*
 * Implements the decoding loop shared by the codec sources. A subclass calls Begin with the
 * stream's rate, channels and optional frame count. Read then pulls frames through Refill, which
 * calls the subclass's Decode into pending_ until enough are waiting, and StereoMix converts them
 * to 16-bit samples. delivered_ plus the unread part of pending_ give the decoder's position for
 * failure times. The first Fail is the one kept, and every Read after it returns nothing.
 */
#include "audio/codec/DecodedSource.h"

#include <algorithm>

#include "app/TextIds.h"
#include "app/Texts.h"

namespace velomar::audio::codec {

namespace {

// The most frames a file may name: above that, counts multiplied by a rate
// could overflow.
constexpr std::uint64_t kMostFrames = std::uint64_t{1} << 40;

}  // namespace

bool DecodedSource::Begin(std::uint32_t sampleRate, int channels, ChannelOrder order, bool exactIntegers,
                          std::optional<std::uint64_t> totalFrames)
{
    sampleRate_ = sampleRate;
    totalFrames_ = totalFrames;
    // A zero rate, a frame count above kMostFrames, or a channel layout that StereoMix::Start
    // refuses all fail as an unreadable header. The rate and count are stored either way.
    if (sampleRate == 0 || (totalFrames && *totalFrames > kMostFrames) ||
        !mix_.Start(order, channels, exactIntegers)) {
        FailHeader();
        return false;
    }
    return true;
}

std::uint64_t DecodedSource::DecodedFrames() const
{
    const auto channels = static_cast<std::size_t>(std::max(SourceChannels(), 1));
    // pending_ holds interleaved samples, so the unread samples are divided by the channel count;
    // max guards against a count of 0.
    return delivered_ + (pending_.size() - pendingStart_) / channels;
}

std::string DecodedSource::TimeText(std::uint64_t frame) const
{
    // Example: frame 2 646 000 at 44 100 Hz is 60 000 ms, shown as 1:00.000.
    const std::uint64_t milliseconds = sampleRate_ == 0 ? 0 : frame * 1000 / sampleRate_;
    return app::FormatText("%d:%02d.%03d", {static_cast<std::int64_t>(milliseconds / 60000),
                                            static_cast<std::int64_t>(milliseconds / 1000 % 60),
                                            static_cast<std::int64_t>(milliseconds % 1000)});
}

void DecodedSource::Fail(std::string text)
{
    // Only the first failure is kept, so FailureText reports the earliest reason.
    if (!failed_) {
        failed_ = true;
        failure_ = std::move(text);
    }
}

void DecodedSource::FailHeader()
{
    Fail(app::LangFormat(app::kTextStreamHeaderUnreadable, {path_.string()}));
}

void DecodedSource::FailDamaged()
{
    Fail(app::LangFormat(app::kTextStreamDamagedAt, {path_.string(), TimeText(DecodedFrames())}));
}

void DecodedSource::FailShort()
{
    FailShortAt(DecodedFrames());
}

void DecodedSource::FailShortAt(std::uint64_t frame)
{
    Fail(app::LangFormat(app::kTextStreamEndsEarly, {path_.string(), TimeText(frame)}));
}

void DecodedSource::FailSignature()
{
    Fail(app::LangFormat(app::kTextStreamSignatureMismatch, {path_.string()}));
}

bool DecodedSource::End()
{
    ended_ = true;
    // A stream that stops before its header's frame count fails as ending early, at the decoder's
    // position.
    if (totalFrames_ && DecodedFrames() < *totalFrames_) {
        FailShort();
        return false;
    }
    return CheckEnd() && !failed_;
}

// Decodes until `wantedFrames` frames wait or the stream ends; false on a
// failure.
bool DecodedSource::Refill(std::size_t wantedFrames)
{
    const auto channels = static_cast<std::size_t>(SourceChannels());
    // Read samples are dropped from the front only here, so Read can hand out a prefix of pending_
    // as a span.
    if (pendingStart_ > 0) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
        pendingStart_ = 0;
    }
    // The loop stops once ended_ is set, so later calls deliver only what is left in pending_.
    while (!ended_ && pending_.size() / channels < wantedFrames) {
        switch (Decode(pending_)) {
            case DecodeStep::More:
                break;
            case DecodeStep::End:
                return End();
            case DecodeStep::Failed:
                return false;
        }
        if (failed_) {
            return false;
        }
    }
    return !failed_;
}

std::optional<std::size_t> DecodedSource::Read(std::span<std::int16_t> samples)
{
    if (failed_) {
        return std::nullopt;
    }
    const auto delivered = static_cast<std::size_t>(Channels());
    const std::size_t wanted = samples.size() / delivered;
    if (!Refill(wanted)) {
        return std::nullopt;
    }
    const auto channels = static_cast<std::size_t>(SourceChannels());
    // A stream never gives more frames than its header says: what a decoder
    // would add past them is padding.
    std::size_t frames = std::min(wanted, pending_.size() / channels);
    if (totalFrames_) {
        // Delivery is capped at the header's count; the inner min keeps the subtraction from
        // wrapping once delivered_ has reached it.
        frames = static_cast<std::size_t>(std::min<std::uint64_t>(frames, *totalFrames_ - std::min(delivered_, *totalFrames_)));
    }
    mix_.Convert(std::span<const float>(pending_).first(frames * channels), frames, samples);
    // The converted samples are marked as read, and Refill erases them on its next call.
    pendingStart_ = frames * channels;
    delivered_ += frames;
    return frames;
}

bool DecodedSource::Skip(std::uint64_t frames)
{
    if (frames == 0) {
        return !failed_;
    }
    const std::uint64_t target = delivered_ + frames;
    pending_.clear();
    pendingStart_ = 0;
    // Skipping to or past the promised end needs no seek: the source is marked ended, with every
    // frame counted as delivered.
    if (totalFrames_ && target >= *totalFrames_) {
        delivered_ = *totalFrames_;
        ended_ = true;
        return true;
    }
    if (!SeekTo(target, pending_)) {
        // A seek failure that the subclass did not report itself is reported as damage at the
        // decoder's place.
        if (!failed_) {
            FailDamaged();
        }
        return false;
    }
    delivered_ = target;
    return true;
}

}  // namespace velomar::audio::codec
