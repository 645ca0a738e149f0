/*
 * Measures a track's loudest sample along two paths. MPEG files are decoded by DecodeMpegFile,
 * which pushes PCM into MpegPeakReceiver. Other formats are opened as a SampleSource and pulled a
 * third of a second at a time by ScanSamples. Both paths cut the samples down to the track's
 * stretch, feed them to a LevelMeter and count frames with ScanProgress; EndTrack is called only
 * when a scan ends Done.
 */
#include "audio/normalize/PeakScan.h"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "app/TextIds.h"
#include "audio/normalize/Normalization.h"
#include "audio/producer/MpegDecodeLoop.h"
#include "audio/producer/ProducerTexts.h"
#include "audio/producer/SampleSources.h"

namespace velomar::audio {

namespace {

// Each read buffer holds 14 700 × channels samples, so 29 400 for stereo, and is allocated once
// per track.
constexpr std::size_t kFramesPerRead = 14700;  // a third of a second at 44 100 Hz

// The smallest and largest sample seen; both start at 0.
class LevelMeter {
public:
    void Add(std::span<const std::int16_t> samples)
    {
        for (const std::int16_t sample : samples) {
            smallest_ = std::min<std::int32_t>(smallest_, sample);
            largest_ = std::max<std::int32_t>(largest_, sample);
        }
    }
    // Both extremes start at 0, so a silent track leaves 0 and 0, which PeakFromExtremes counts as
    // 32 767.
    std::int32_t Peak() const { return PeakFromExtremes(smallest_, largest_); }

private:
    std::int32_t smallest_ = 0;
    std::int32_t largest_ = 0;
};

// A track that is a stretch of its file (a CUE sheet's track) is measured
// over its stretch alone.
class MpegPeakReceiver final : public MpegPcmReceiver {
public:
    MpegPeakReceiver(ScanProgress& progress, const std::optional<SourceRange>& range)
        : progress_(progress), range_(range)
    {
    }

    // Converts the stretch's start and end into frames at the file's own rate. skip_ holds the
    // frames still to pass over. left_ holds the frames still to take and stays empty when the
    // stretch runs to the file's end.
    bool Begin(const MpegSourceFormat& format) override
    {
        channels_ = static_cast<std::size_t>(format.channels);
        progress_.StartTrack(format.sampleRate);
        if (range_) {
            skip_ = SourceFramesAt(range_->startSample, format.sampleRate);
            if (range_->sampleCount) {
                left_ = SourceFramesAt(range_->startSample + *range_->sampleCount, format.sampleRate) - skip_;
            }
        }
        return channels_ > 0;
    }

    // Skipping comes before taking: with skip_ at 1 000 and a stereo chunk of 1 152 frames, 1 000
    // frames are skipped and the meter gets 304 samples from offset 2 000.
    bool Receive(std::span<const std::int16_t> samples) override
    {
        const std::uint64_t frames = samples.size() / channels_;
        const std::uint64_t skipped = std::min(skip_, frames);
        skip_ -= skipped;
        std::uint64_t taken = frames - skipped;
        if (left_) {
            taken = std::min(taken, *left_);
            *left_ -= taken;
        }
        meter_.Add(samples.subspan(static_cast<std::size_t>(skipped) * channels_,
                                   static_cast<std::size_t>(taken) * channels_));
        progress_.Add(taken);
        return !Complete();
    }

    bool Complete() const { return left_ && *left_ == 0; }
    std::int32_t Peak() const { return meter_.Peak(); }

private:
    ScanProgress& progress_;
    // Refers to the caller's range, which must outlive the receiver.
    const std::optional<SourceRange>& range_;
    std::size_t channels_ = 0;
    std::uint64_t skip_ = 0;
    std::optional<std::uint64_t> left_;
    LevelMeter meter_;
};

PeakResult Stopped()
{
    return {ScanOutcome::Stopped, 0, {}};
}

// Checks the stop event before every read. A Read with no value fails the scan with the reader's
// own text, and a read that takes 0 frames ends it Done.
PeakResult ScanSamples(codec::SampleSource& reader, const std::optional<SourceRange>& range, const ScanWork& work)
{
    const auto channels = static_cast<std::size_t>(reader.Channels());
    std::vector<std::int16_t> samples(kFramesPerRead * channels);
    LevelMeter meter;
    work.progress.StartTrack(reader.SampleRate());
    std::optional<std::uint64_t> left;
    if (range) {
        const std::uint64_t start = SourceFramesAt(range->startSample, reader.SampleRate());
        if (!reader.Skip(start)) {
            return {ScanOutcome::Failed, 0, reader.FailureText()};
        }
        if (range->sampleCount) {
            left = SourceFramesAt(range->startSample + *range->sampleCount, reader.SampleRate()) - start;
        }
    }
    while (true) {
        if (work.stop.IsSet()) {
            return Stopped();
        }
        const auto frames = reader.Read(samples);
        if (!frames) {
            return {ScanOutcome::Failed, 0, reader.FailureText()};
        }
        // With 5 000 frames left and a full read of 14 700, 5 000 are taken and left drops to 0.
        // The next pass reads once more, takes 0 and ends Done.
        const std::size_t taken = left ? static_cast<std::size_t>(std::min<std::uint64_t>(*frames, *left)) : *frames;
        if (taken == 0) {
            work.progress.EndTrack();
            return {ScanOutcome::Done, meter.Peak(), {}};
        }
        if (left) {
            *left -= taken;
        }
        meter.Add(std::span<const std::int16_t>(samples).first(taken * channels));
        work.progress.Add(taken);
    }
}

}  // namespace

PeakResult ScanMpegPeak(const SourceInfo& track, const ScanWork& work)
{
    const std::filesystem::path& path = track.path;
    MpegPeakReceiver receiver(work.progress, track.range);
    const MpegDecodeEnd end = DecodeMpegFile(path, work.watchDog, work.stop, receiver);
    switch (end) {
        case MpegDecodeEnd::Ended:
            work.progress.EndTrack();
            return {ScanOutcome::Done, receiver.Peak(), {}};
        case MpegDecodeEnd::Stopped:
            // A Stopped decode counts as Done when the receiver has taken its whole stretch and
            // the job's stop event is not set.
            if (receiver.Complete() && !work.stop.IsSet()) {
                work.progress.EndTrack();
                return {ScanOutcome::Done, receiver.Peak(), {}};
            }
            return Stopped();
        default:
            return {ScanOutcome::Failed, 0, MpegFailureText(end, path)};
    }
}

PeakResult ScanSamplePeak(const SourceInfo& track, const ScanWork& work)
{
    const std::filesystem::path& path = track.path;
    // A std::bad_alloc from opening the file or from ScanSamples' read buffer becomes a failure
    // that names the file.
    try {
        OpenedSampleSource opened = OpenSampleSource(path);
        if (!opened.source) {
            return {ScanOutcome::Failed, 0, std::move(opened.error)};
        }
        return ScanSamples(*opened.source, track.range, work);
    } catch (const std::bad_alloc&) {
        return {ScanOutcome::Failed, 0, TextNamingFile(app::kTextCantAllocMemory, path)};
    }
}

}  // namespace velomar::audio
