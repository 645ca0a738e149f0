#include "audio/normalize/PeakScan.h"

#include <algorithm>
#include <new>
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
    std::int32_t Peak() const { return PeakFromExtremes(smallest_, largest_); }

private:
    std::int32_t smallest_ = 0;
    std::int32_t largest_ = 0;
};

class MpegPeakReceiver final : public MpegPcmReceiver {
public:
    explicit MpegPeakReceiver(ScanProgress& progress) : progress_(progress) {}

    bool Begin(const MpegSourceFormat& format) override
    {
        channels_ = static_cast<std::size_t>(format.channels);
        progress_.StartTrack(format.sampleRate);
        return channels_ > 0;
    }

    bool Receive(std::span<const std::int16_t> samples) override
    {
        meter_.Add(samples);
        progress_.Add(samples.size() / channels_);
        return true;
    }

    std::int32_t Peak() const { return meter_.Peak(); }

private:
    ScanProgress& progress_;
    std::size_t channels_ = 0;
    LevelMeter meter_;
};

PeakResult Stopped()
{
    return {ScanOutcome::Stopped, 0, {}};
}

PeakResult ScanSamples(codec::SampleSource& reader, const ScanWork& work)
{
    const auto channels = static_cast<std::size_t>(reader.Channels());
    std::vector<std::int16_t> samples(kFramesPerRead * channels);
    LevelMeter meter;
    work.progress.StartTrack(reader.SampleRate());
    while (true) {
        if (work.stop.IsSet()) {
            return Stopped();
        }
        const auto frames = reader.Read(samples);
        if (!frames) {
            return {ScanOutcome::Failed, 0, reader.FailureText()};
        }
        if (*frames == 0) {
            work.progress.EndTrack();
            return {ScanOutcome::Done, meter.Peak(), {}};
        }
        meter.Add(std::span<const std::int16_t>(samples).first(*frames * channels));
        work.progress.Add(*frames);
    }
}

}  // namespace

PeakResult ScanMpegPeak(const std::filesystem::path& path, const ScanWork& work)
{
    MpegPeakReceiver receiver(work.progress);
    const MpegDecodeEnd end = DecodeMpegFile(path, work.watchDog, work.stop, receiver);
    switch (end) {
        case MpegDecodeEnd::Ended:
            work.progress.EndTrack();
            return {ScanOutcome::Done, receiver.Peak(), {}};
        case MpegDecodeEnd::Stopped:
            return Stopped();
        default:
            return {ScanOutcome::Failed, 0, MpegFailureText(end, path)};
    }
}

PeakResult ScanSamplePeak(const std::filesystem::path& path, const ScanWork& work)
{
    try {
        OpenedSampleSource opened = OpenSampleSource(path);
        if (!opened.source) {
            return {ScanOutcome::Failed, 0, std::move(opened.error)};
        }
        return ScanSamples(*opened.source, work);
    } catch (const std::bad_alloc&) {
        return {ScanOutcome::Failed, 0, TextNamingFile(app::kTextCantAllocMemory, path)};
    }
}

}  // namespace velomar::audio
