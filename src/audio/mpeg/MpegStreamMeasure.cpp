/*
 * Measures an MPEG file by walking every frame of it. StartWalk starts the frame walk behind the
 * ID3v2 tag and turns its failures into localized text that names the file. FrameTally then counts
 * the frames, sums their bitrates and notes any change of bitrate, and MeasureMpegFile combines
 * those totals with the first frame's header. CdBytesForFrames converts a frame count to bytes of
 * 44 100 Hz, 16-bit stereo audio. TakeMeasurement copies a measurement into a SourceInfo, with the
 * length rounded up to a whole second.
 */
#include "audio/mpeg/MpegStreamMeasure.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/mpeg/MpegStreamInfoText.h"
#include "audio/mpeg/MpegStreamWalk.h"
#include "tags/Id3v2TagSize.h"

namespace velomar::audio::mpeg {

namespace {

constexpr double kCdSampleRate = 44100.0;
constexpr std::int64_t kCdBytesPerSample = 4;  // 16-bit, two channels

// The reason's text, followed by the suffix that names the file.
std::string FailureText(app::TextId reason, const std::filesystem::path& path)
{
    return app::LangString(reason) + app::LangFormat(app::kTextFileSuffix, {path.string()});
}

// Running totals over the walk. kilobits adds up each frame's bitrate in whole kbit/s, so dividing
// by frames later gives the average. variable turns true at the first bitrate change and then
// stays true.
struct FrameTally {
    std::int64_t frames = 0;
    std::int64_t kilobits = 0;
    int previousBitrate = 0;
    bool variable = false;

    void Add(const MpegFrame& frame)
    {
        ++frames;
        // Truncated per frame, so a frame of 127 999 bit/s counts as 127.
        kilobits += frame.bitrate / 1000;
        // A previousBitrate of 0 means no frame has been seen yet, so the first frame can never
        // set variable.
        if (previousBitrate != 0 && previousBitrate != frame.bitrate) {
            variable = true;
        }
        previousBitrate = frame.bitrate;
    }
};

std::optional<MpegFrameWalk> StartWalk(FileHandle file, const std::filesystem::path& path,
                                       std::uint32_t watchDog, std::string& error)
{
    try {
        StreamSearchEnd end = StreamSearchEnd::ReadFailed;
        auto walk = MpegFrameWalk::Start(std::move(file), tags::Id3v2TagSize(path), watchDog, &end);
        // Only a missing stream gets its own message, which names the file and kFramesToLock; any
        // other empty walk is reported as a read error.
        if (end == StreamSearchEnd::NoStream) {
            error = app::LangFormat(app::kTextNoMpegStream, {path.string(), kFramesToLock});
        } else if (!walk) {
            error = FailureText(app::kTextReadErrorWhileDecoding, path);
        }
        return walk;
    } catch (const std::bad_alloc&) {
        error = FailureText(app::kTextCantAllocMemory, path);
        return std::nullopt;
    }
}

}  // namespace

// The product is formed in 64 bits: in 32 it wraps after about three hours.
std::int64_t CdBytesForFrames(std::int64_t frames, const MpegHeader& first)
{
    const int rate = SampleRate(first);
    // A zero rate gives 0 bytes instead of a division by zero.
    if (rate == 0) {
        return 0;
    }
    // For example, 1 000 frames of 1 152 samples give 1 000 * 1 152 * 4 = 4 608 000 bytes at the
    // source rate.
    const std::int64_t sourceBytes = frames * SamplesPerFrame(first) * kCdBytesPerSample;
    // Rescaled to 44 100 Hz and rounded to the nearest byte: at 22 050 Hz the bytes double, and at
    // 48 000 Hz they shrink by 44 100/48 000.
    return static_cast<std::int64_t>(static_cast<double>(sourceBytes) * (kCdSampleRate / rate) + 0.5);
}

bool MeasureMpegFile(const std::filesystem::path& path, std::uint32_t watchDog, MpegMeasurement& result,
                     std::string& error)
{
    FileHandle file = OpenForReading(path);
    if (!file) {
        error = app::LangFormat(app::kTextCantOpenFile, {path.string()});
        return false;
    }
    auto walk = StartWalk(std::move(file), path, watchDog, error);
    if (!walk) {
        return false;
    }
    FrameTally tally;
    MpegFrame frame;
    WalkStep step = WalkStep::Frame;
    // Next hands out frames until End or Failed. A frame's bytes are valid only until the next
    // call, so each frame is tallied at once.
    while ((step = walk->Next(frame)) == WalkStep::Frame) {
        tally.Add(frame);
    }
    if (step == WalkStep::Failed) {
        error = FailureText(app::kTextReadErrorWhileDecoding, path);
        return false;
    }
    const MpegHeader& first = walk->FirstHeader();
    result.frames = tally.frames;
    result.exactBytes = CdBytesForFrames(tally.frames, first);
    result.sampleRate = static_cast<std::uint32_t>(SampleRate(first));
    result.stereo = first.mode != kSingleChannel;
    // The max avoids dividing by zero when no frame was tallied. For example, 100 frames totalling
    // 12 800 kbit average 128 kbit/s.
    const std::int64_t averageKbps = tally.kilobits / std::max<std::int64_t>(tally.frames, 1);
    result.formatText = MpegInfoText(first, averageKbps, tally.frames, tally.variable);
    return true;
}

void TakeMeasurement(SourceInfo& source, MpegMeasurement measured, std::int64_t lengthBytes)
{
    // Only the rounded-up length is kept here; the frame count and exactBytes of the measurement
    // are not stored in the source.
    source.cdBytes = NextWholeSecondAbove(lengthBytes);
    source.stereo = measured.stereo;
    source.sampleRate = measured.sampleRate;
    source.kind = SourceKind::Mpeg;
    source.formatText = std::move(measured.formatText);
    source.lengthExact = true;
}

}  // namespace velomar::audio::mpeg
