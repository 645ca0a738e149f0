#include "audio/normalize/Prescan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/normalize/LevelScan.h"
#include "audio/SourceFormats.h"
#include "platform/MessageIds.h"
#include "tags/ReplayGainTags.h"

namespace velomar::audio {

namespace {

// Album gains in the tags of several files belong to one album when they
// agree to the hundredth of a dB they are written with.
constexpr double kSameAlbumGainDb = 0.005;

bool Measurable(const SourceInfo& track)
{
    return IsSourceName(track.path);
}

bool MeasuresLoudness(const NormalizeSettings& settings)
{
    return settings.mode != NormalizeMode::Peak;
}

// What the pre-scan has to decode of `track`: an album is measured whole at
// every burn, as its loudness depends on all its tracks.
bool NeedsScan(const SourceInfo& track, const NormalizeSettings& settings)
{
    if (!Measurable(track)) {
        return false;
    }
    switch (settings.mode) {
        case NormalizeMode::Peak:
            return !track.peakKnown;
        case NormalizeMode::TrackLoudness:
            return !track.loudness.known;
        case NormalizeMode::AlbumLoudness:
            return true;
    }
    return true;
}

// A WAV file carries no tags of its own that a tool would have levelled.
tags::ReplayGainTags TagsOf(const SourceInfo& track)
{
    const SourceFormat format = SourceFormatOf(track.path);
    return format == SourceFormat::Wav || format == SourceFormat::Unsupported ? tags::ReplayGainTags{}
                                                                                 : tags::ReadReplayGainTags(track.path);
}

// A gain without its peak is taken as if the loudest sample were at full
// scale: the gain may then be lowered more than needed, but nothing clips.
LoudnessLevel LevelFromTag(const tags::TaggedGain& tag)
{
    return LoudnessLevel{true, tags::kReplayGainReference - tag.gainDb, tag.peak.value_or(1.0)};
}

// Every track's tags name the same album gain: the album's level, as the
// tool that wrote them measured the album.
std::optional<LoudnessLevel> AlbumFromTags(std::span<const SourceInfo> tracks)
{
    std::optional<tags::TaggedGain> album;
    double truePeak = 0;
    for (const SourceInfo& track : tracks) {
        if (!Measurable(track)) {
            continue;
        }
        const auto tag = TagsOf(track).album;
        if (!tag || (album && std::fabs(tag->gainDb - album->gainDb) > kSameAlbumGainDb)) {
            return std::nullopt;
        }
        album = tag;
        truePeak = std::max(truePeak, tag->peak.value_or(1.0));
    }
    if (!album) {
        return std::nullopt;
    }
    LoudnessLevel level = LevelFromTag(*album);
    level.truePeak = truePeak;
    return level;
}

// Takes a track's loudness from its tags when the settings allow; false
// when it has none.
bool TakeTrackTags(SourceInfo& track, const NormalizeSettings& settings)
{
    if (!settings.useReplayGain) {
        return false;
    }
    const auto tag = TagsOf(track).track;
    if (tag) {
        track.loudness = LevelFromTag(*tag);
    }
    return tag.has_value();
}

LevelResult ScanTrack(const SourceInfo& track, const ScanWork& work)
{
    return SourceFormatOf(track.path) == SourceFormat::Mpeg ? ScanMpegLevels(track, work)
                                                            : ScanSampleLevels(track, work);
}

class Prescan {
public:
    explicit Prescan(const PrescanJob& job)
        : job_(job), progress_(job.dialog, job.totalBytes),
          work_{job.stop, job.watchDog, progress_, MeasuresLoudness(job.settings)}
    {
    }

    PrescanResult Run()
    {
        const bool albumTagged = TakeAlbumTags();
        for (SourceInfo& track : job_.tracks) {
            if (!albumTagged && !TakeTagsInstead(track) && NeedsScan(track, job_.settings)) {
                const PrescanResult result = Measure(track);
                if (result != PrescanResult::Done) {
                    return result;
                }
            }
            // A peak found at an earlier burn is decided again: the ratios may
            // have changed since.
            if (track.peakKnown) {
                track.scanValue = DecideScanValue(track.peak, job_.settings);
            }
        }
        if (job_.settings.mode == NormalizeMode::AlbumLoudness && !albumTagged) {
            SetAlbumLevel(MeasuredAlbum());
        }
        job_.dialog.Post(platform::Message{platform::WM_PRESCAN_DONE, 0, 0, {}, {}});
        return PrescanResult::Done;
    }

private:
    bool TakeAlbumTags()
    {
        if (job_.settings.mode != NormalizeMode::AlbumLoudness || !job_.settings.useReplayGain) {
            return false;
        }
        const auto album = AlbumFromTags(job_.tracks);
        if (album) {
            SetAlbumLevel(*album);
        }
        return album.has_value();
    }

    bool TakeTagsInstead(SourceInfo& track)
    {
        return job_.settings.mode == NormalizeMode::TrackLoudness && !track.loudness.known && Measurable(track) &&
               TakeTrackTags(track, job_.settings);
    }

    PrescanResult Measure(SourceInfo& track)
    {
        LevelResult result = ScanTrack(track, work_);
        if (result.outcome == ScanOutcome::Stopped) {
            return PrescanResult::Stopped;
        }
        if (result.outcome == ScanOutcome::Failed) {
            job_.dialog.Post(platform::Message{platform::WM_PRODUCER_ERROR, 0, 0, result.error, {}});
            job_.stop.Set();
            return PrescanResult::Failed;
        }
        track.peak = result.peak;
        track.peakKnown = true;
        if (result.loudness) {
            track.loudness = result.loudness->Level();
            meters_.push_back(std::move(result.loudness));
        }
        return PrescanResult::Done;
    }

    LoudnessLevel MeasuredAlbum() const
    {
        std::vector<const LoudnessMeter*> meters;
        LoudnessLevel album{true, 0, 0};
        for (const auto& meter : meters_) {
            meters.push_back(meter.get());
            album.truePeak = std::max(album.truePeak, meter->Level().truePeak);
        }
        album.lufs = LoudnessMeter::TogetherLufs(meters);
        return album;
    }

    void SetAlbumLevel(const LoudnessLevel& album)
    {
        for (SourceInfo& track : job_.tracks) {
            track.albumLoudness = album;
        }
    }

    const PrescanJob& job_;
    ScanProgress progress_;
    ScanWork work_;
    std::vector<std::unique_ptr<LoudnessMeter>> meters_;
};

}  // namespace

PrescanResult PrescanLevels(const PrescanJob& job)
{
    return Prescan(job).Run();
}

std::int64_t PrescanTotalBytes(std::span<const SourceInfo> tracks, const NormalizeSettings& settings)
{
    std::int64_t total = 0;
    for (const SourceInfo& track : tracks) {
        total += NeedsScan(track, settings) ? track.cdBytes : 0;
    }
    return total;
}

}  // namespace velomar::audio
