/*
 * Measures an MPEG file exactly. The frame walk of MeasureMpegFile gives the info, then a full
 * decode into a frame counter gives the length. That length is converted to CD bytes, rounded up
 * to whole sectors and handed with the walk's measurement to TakeMeasurement.
 */
#include "audio/producer/MpegExactMeasure.h"

#include <span>

#include "audio/mpeg/MpegStreamMeasure.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "platform/Event.h"

namespace velomar::audio {

namespace {

constexpr double kCdSampleRate = 44100.0;
constexpr std::int64_t kCdBytesPerFrame = 4;  // 16-bit, two channels

// Counts the sample frames the decoder gives.
class DecodedFrames final : public MpegPcmReceiver {
public:
    bool Begin(const MpegSourceFormat& format) override
    {
        format_ = format;
        // A stream with no channels makes the loop end as InitFailed, and keeps Receive from
        // dividing by zero.
        return format.channels > 0;
    }

    bool Receive(std::span<const std::int16_t> samples) override
    {
        frames_ += static_cast<std::int64_t>(samples.size()) / format_.channels;
        return true;
    }

    // The frames as CD audio, rounded to the nearest byte as the header
    // count is.
    std::int64_t CdBytes() const
    {
        if (format_.sampleRate == 0) {
            return 0;
        }
        // For example, 1 152 frames at 48 000 Hz: 4 608 bytes times 0.91875 is 4 233.6, which
        // rounds to 4 234.
        return static_cast<std::int64_t>(static_cast<double>(frames_ * kCdBytesPerFrame) *
                                             (kCdSampleRate / format_.sampleRate) +
                                         0.5);
    }

private:
    MpegSourceFormat format_;
    std::int64_t frames_ = 0;
};

}  // namespace

bool MeasureExact(SourceInfo& source, std::int64_t& exactBytes, std::string& error, std::uint32_t watchDog)
{
    mpeg::MpegMeasurement measured;
    if (!mpeg::MeasureMpegFile(source.path, watchDog, measured, error)) {
        return false;
    }
    DecodedFrames decoded;
    // This event is never set, so only the end of the file or a failure ends the decoding.
    const platform::Event neverStopped;
    const MpegDecodeEnd end = DecodeMpegFile(source.path, watchDog, neverStopped, decoded);
    if (end != MpegDecodeEnd::Ended) {
        error = MpegFailureText(end, source.path);
        return false;
    }
    measured.exactBytes = decoded.CdBytes();
    constexpr auto kSectorBytes = static_cast<std::int64_t>(disc::kAudioSectorBytes);
    // Ceiling division: any bytes past a whole sector add one more sector.
    const std::int64_t sectors = (measured.exactBytes + kSectorBytes - 1) / kSectorBytes;
    exactBytes = sectors * kSectorBytes;
    mpeg::TakeMeasurement(source, std::move(measured), exactBytes);
    return true;
}

}  // namespace velomar::audio
