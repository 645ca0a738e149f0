#include "audio/normalize/LevelScan.h"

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

// The smallest and largest sample seen (both start at 0), and the loudness
// when it is measured.
class LevelMeters {
public:
    explicit LevelMeters(const ScanWork& work) : work_(work) {}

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
            smallest_ = std::min<std::int32_t>(smallest_, sample);
            largest_ = std::max<std::int32_t>(largest_, sample);
        }
        if (loudness_) {
            loudness_->Add(samples);
        }
        work_.progress.Add(samples.size() / channels_);
    }

    LevelResult Done()
    {
        work_.progress.EndTrack();
        return {ScanOutcome::Done, PeakFromExtremes(smallest_, largest_), std::move(loudness_), {}};
    }

private:
    const ScanWork& work_;
    std::size_t channels_ = 1;
    std::int32_t smallest_ = 0;
    std::int32_t largest_ = 0;
    std::unique_ptr<LoudnessMeter> loudness_;
};

class MpegLevelReceiver final : public MpegPcmReceiver {
public:
    explicit MpegLevelReceiver(LevelMeters& meters) : meters_(meters) {}

    bool Begin(const MpegSourceFormat& format) override
    {
        if (format.channels <= 0) {
            return false;
        }
        meters_.Begin(format.sampleRate, static_cast<std::uint16_t>(format.channels));
        return true;
    }

    bool Receive(std::span<const std::int16_t> samples) override
    {
        meters_.Add(samples);
        return true;
    }

private:
    LevelMeters& meters_;
};

LevelResult Stopped()
{
    return {ScanOutcome::Stopped, 0, nullptr, {}};
}

LevelResult Failed(std::string error)
{
    return {ScanOutcome::Failed, 0, nullptr, std::move(error)};
}

LevelResult ScanSamples(codec::SampleSource& reader, const ScanWork& work)
{
    const auto channels = static_cast<std::size_t>(reader.Channels());
    std::vector<std::int16_t> samples(kFramesPerRead * channels);
    LevelMeters meters(work);
    meters.Begin(reader.SampleRate(), static_cast<std::uint16_t>(channels));
    while (true) {
        if (work.stop.IsSet()) {
            return Stopped();
        }
        const auto frames = reader.Read(samples);
        if (!frames) {
            return Failed(reader.FailureText());
        }
        if (*frames == 0) {
            return meters.Done();
        }
        meters.Add(std::span<const std::int16_t>(samples).first(*frames * channels));
    }
}

}  // namespace

LevelResult ScanMpegLevels(const std::filesystem::path& path, const ScanWork& work)
{
    try {
        LevelMeters meters(work);
        MpegLevelReceiver receiver(meters);
        const MpegDecodeEnd end = DecodeMpegFile(path, work.watchDog, work.stop, receiver);
        switch (end) {
            case MpegDecodeEnd::Ended:
                return meters.Done();
            case MpegDecodeEnd::Stopped:
                return Stopped();
            default:
                return Failed(MpegFailureText(end, path));
        }
    } catch (const std::bad_alloc&) {
        return Failed(TextNamingFile(app::kTextCantAllocMemory, path));
    }
}

LevelResult ScanSampleLevels(const std::filesystem::path& path, const ScanWork& work)
{
    try {
        OpenedSampleSource opened = OpenSampleSource(path);
        if (!opened.source) {
            return Failed(std::move(opened.error));
        }
        return ScanSamples(*opened.source, work);
    } catch (const std::bad_alloc&) {
        return Failed(TextNamingFile(app::kTextCantAllocMemory, path));
    }
}

}  // namespace velomar::audio
