#include "audio/normalize/Prescan.h"

#include "audio/normalize/PeakScan.h"
#include "platform/MessageIds.h"
#include "platform/TextUtil.h"

namespace velomar::audio {

namespace {

enum class ScanKind { Wav, Mpeg, None };

ScanKind KindOf(const std::filesystem::path& path)
{
    const std::string name = platform::ToLowerAscii(path.filename().string());
    if (name.ends_with(".wav")) {
        return ScanKind::Wav;
    }
    if (name.ends_with(".mp3")) {
        return ScanKind::Mpeg;
    }
    return ScanKind::None;
}

bool NeedsScan(const SourceInfo& track)
{
    return !track.peakKnown && KindOf(track.path) != ScanKind::None;
}

PeakResult ScanTrack(const SourceInfo& track, const ScanWork& work)
{
    return KindOf(track.path) == ScanKind::Wav ? ScanWavPeak(track.path, work)
                                               : ScanMpegPeak(track.path, work);
}

}  // namespace

PrescanResult PrescanLevels(const PrescanJob& job)
{
    ScanProgress progress(job.dialog, job.totalBytes);
    const ScanWork work{job.stop, job.watchDog, progress};
    for (SourceInfo& track : job.tracks) {
        if (NeedsScan(track)) {
            const PeakResult result = ScanTrack(track, work);
            if (result.outcome == ScanOutcome::Stopped) {
                return PrescanResult::Stopped;
            }
            if (result.outcome == ScanOutcome::Failed) {
                job.dialog.Post(platform::Message{platform::WM_PRODUCER_ERROR, 0, 0, result.error, {}});
                job.stop.Set();
                return PrescanResult::Failed;
            }
            track.peak = result.peak;
            track.peakKnown = true;
        }
        // A peak found at an earlier burn is decided again: the ratios may
        // have changed since.
        if (track.peakKnown) {
            track.scanValue = DecideScanValue(track.peak, job.settings);
        }
    }
    job.dialog.Post(platform::Message{platform::WM_PRESCAN_DONE, 0, 0, {}, {}});
    return PrescanResult::Done;
}

std::int64_t PrescanTotalBytes(std::span<const SourceInfo> tracks)
{
    std::int64_t total = 0;
    for (const SourceInfo& track : tracks) {
        total += NeedsScan(track) ? track.cdBytes : 0;
    }
    return total;
}

}  // namespace velomar::audio
