/*
 * Measures a track's sample extremes and, when asked, its loudness, in one of two ways. An MPEG
 * file is decoded by DecodeMpegFile, with MpegLevelReceiver as the sink. Any other file is read in
 * blocks by ScanSamples. Both paths feed LevelMeters, which also reports progress, and both trim
 * the audio to the track's range by skipping frames up to its start and taking at most its length.
 * Failures, including failed allocations, become a result that carries localized text.
 */
#include "audio/normalize/LevelScan.h"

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

constexpr std::size_t kFramesPerRead = 14700;  // a third of a second at 44 100 Hz

// The smallest and largest sample seen (both start at 0), and the loudness
// when it is measured.
class LevelMeters {
public:
    // Holds work by reference, so the ScanWork must outlive the meters.
    explicit LevelMeters(const ScanWork& work) : work_(work) {}

    // Must come before Add, because it sets the channel count that Add divides by and it starts
    // the track's progress.
    void Begin(std::uint32_t sampleRate, std::uint16_t channels)
    {
        channels_ = channels;
        work_.progress.StartTrack(sampleRate);
        if (work_.measureLoudness) {
            loudness_ = std::make_unique<LoudnessMeter>(sampleRate, channels);
        }
    }

    void Add(std::span<const std::int16_t> samples)
    {
        for (const std::int16_t sample : samples) {
            // Both extremes start at 0, so a track with only positive samples keeps smallest at 0.
            // PeakFromExtremes then uses the larger magnitude.
            smallest_ = std::min<std::int32_t>(smallest_, sample);
            largest_ = std::max<std::int32_t>(largest_, sample);
        }
        if (loudness_) {
            loudness_->Add(samples);
        }
        // Progress is counted in frames, not in samples.
        work_.progress.Add(samples.size() / channels_);
    }

    LevelResult Done()
    {
        work_.progress.EndTrack();
        // The loudness meter moves into the result, and these meters no longer hold one
        // afterwards.
        return {ScanOutcome::Done, PeakFromExtremes(smallest_, largest_), std::move(loudness_), {}};
    }

private:
    const ScanWork& work_;
    std::size_t channels_ = 1;
    std::int32_t smallest_ = 0;
    std::int32_t largest_ = 0;
    std::unique_ptr<LoudnessMeter> loudness_;
};

// A track that is a stretch of its file (a CUE sheet's track) is measured
// over its stretch alone.
class MpegLevelReceiver final : public MpegPcmReceiver {
public:
    // range is held by reference, so the optional passed in must outlive the receiver.
    MpegLevelReceiver(LevelMeters& meters, const std::optional<SourceRange>& range) : meters_(meters), range_(range)
    {
    }

    bool Begin(const MpegSourceFormat& format) override
    {
        // A non-positive channel count is refused, which keeps the divisions in Receive and Add
        // away from zero.
        if (format.channels <= 0) {
            return false;
        }
        channels_ = static_cast<std::size_t>(format.channels);
        meters_.Begin(format.sampleRate, static_cast<std::uint16_t>(format.channels));
        if (range_) {
            // Range positions are converted to frames at this file's own rate. left_ is the frame
            // position of the range's end minus that of its start.
            skip_ = SourceFramesAt(range_->startSample, format.sampleRate);
            if (range_->sampleCount) {
                left_ = SourceFramesAt(range_->startSample + *range_->sampleCount, format.sampleRate) - skip_;
            }
        }
        return true;
    }

    bool Receive(std::span<const std::int16_t> samples) override
    {
        // For example, with skip_ at 1 000 and a block of 1 152 frames, 1 000 frames are skipped
        // and up to 152 are taken, limited by left_. The meters then see samples starting at 1 000
        // * channels.
        const std::uint64_t frames = samples.size() / channels_;
        const std::uint64_t skipped = std::min(skip_, frames);
        skip_ -= skipped;
        std::uint64_t taken = frames - skipped;
        if (left_) {
            taken = std::min(taken, *left_);
            *left_ -= taken;
        }
        meters_.Add(samples.subspan(static_cast<std::size_t>(skipped) * channels_,
                                    static_cast<std::size_t>(taken) * channels_));
        // Returning false once the stretch is used up asks the decode to end early.
        return !Complete();
    }

    // A range without a sample count runs to the end of the file and is never complete.
    bool Complete() const { return left_ && *left_ == 0; }

private:
    LevelMeters& meters_;
    const std::optional<SourceRange>& range_;
    std::size_t channels_ = 1;
    std::uint64_t skip_ = 0;
    std::optional<std::uint64_t> left_;
};

LevelResult Stopped()
{
    return {ScanOutcome::Stopped, 0, nullptr, {}};
}

LevelResult Failed(std::string error)
{
    return {ScanOutcome::Failed, 0, nullptr, std::move(error)};
}

LevelResult ScanSamples(codec::SampleSource& reader, const std::optional<SourceRange>& range, const ScanWork& work)
{
    const auto channels = static_cast<std::size_t>(reader.Channels());
    // Room for kFramesPerRead interleaved frames of the reader's channels.
    std::vector<std::int16_t> samples(kFramesPerRead * channels);
    LevelMeters meters(work);
    meters.Begin(reader.SampleRate(), static_cast<std::uint16_t>(channels));
    std::optional<std::uint64_t> left;
    if (range) {
        // The start is skipped in the reader before anything is measured. A failed skip fails the
        // scan with the reader's text.
        const std::uint64_t start = SourceFramesAt(range->startSample, reader.SampleRate());
        if (!reader.Skip(start)) {
            return Failed(reader.FailureText());
        }
        if (range->sampleCount) {
            left = SourceFramesAt(range->startSample + *range->sampleCount, reader.SampleRate()) - start;
        }
    }
    while (true) {
        // The stop is checked before each read, so a stop takes effect within one block.
        if (work.stop.IsSet()) {
            return Stopped();
        }
        const auto frames = reader.Read(samples);
        // An empty result means a read error, while zero frames means the end of the file.
        if (!frames) {
            return Failed(reader.FailureText());
        }
        // Limited to what remains of the range. When taken reaches 0, either the file has ended or
        // the stretch is used up.
        const std::size_t taken = left ? static_cast<std::size_t>(std::min<std::uint64_t>(*frames, *left)) : *frames;
        if (taken == 0) {
            return meters.Done();
        }
        if (left) {
            *left -= taken;
        }
        meters.Add(std::span<const std::int16_t>(samples).first(taken * channels));
    }
}

}  // namespace

LevelResult ScanMpegLevels(const SourceInfo& track, const ScanWork& work)
{
    const std::filesystem::path& path = track.path;
    try {
        LevelMeters meters(work);
        MpegLevelReceiver receiver(meters, track.range);
        const MpegDecodeEnd end = DecodeMpegFile(path, work.watchDog, work.stop, receiver);
        switch (end) {
            case MpegDecodeEnd::Ended:
                return meters.Done();
            // A stop that the user asked for is reported as Stopped, even when the stretch
            // happened to complete as well.
            case MpegDecodeEnd::Stopped:
                // The receiver ends the decode once the stretch is measured.
                if (receiver.Complete() && !work.stop.IsSet()) {
                    return meters.Done();
                }
                return Stopped();
            default:
                // Any other end is a failure, with text that names the file.
                return Failed(MpegFailureText(end, path));
        }
    } catch (const std::bad_alloc&) {
        return Failed(TextNamingFile(app::kTextCantAllocMemory, path));
    }
}

LevelResult ScanSampleLevels(const SourceInfo& track, const ScanWork& work)
{
    const std::filesystem::path& path = track.path;
    try {
        OpenedSampleSource opened = OpenSampleSource(path);
        // A source that failed to open comes back empty, carrying its error text.
        if (!opened.source) {
            return Failed(std::move(opened.error));
        }
        return ScanSamples(*opened.source, track.range, work);
    } catch (const std::bad_alloc&) {
        return Failed(TextNamingFile(app::kTextCantAllocMemory, path));
    }
}

}  // namespace velomar::audio
