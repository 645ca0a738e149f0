/*
 * Runs the peak pre-scan over the job's tracks in order. Each track whose peak is unknown and
 * whose name is a source kind goes through the MPEG or the sample path. Then every track with a
 * known peak gets its scanValue decided from the current settings. A stop ends the loop without
 * posting anything; a failure posts its text, sets the stop event and ends the loop.
 */
#include "audio/normalize/Prescan.h"

#include "audio/normalize/PeakScan.h"
#include "platform/MessageIds.h"
#include "audio/SourceFormats.h"

namespace velomar::audio {

namespace {

bool NeedsScan(const SourceInfo& track)
{
    return !track.peakKnown && IsSourceName(track.path);
}

PeakResult ScanTrack(const SourceInfo& track, const ScanWork& work)
{
    return SourceFormatOf(track.path) == SourceFormat::Mpeg ? ScanMpegPeak(track, work) : ScanSamplePeak(track, work);
}

}  // namespace

PrescanResult PrescanLevels(const PrescanJob& job)
{
    ScanProgress progress(job.dialog, job.totalBytes);
    const ScanWork work{job.stop, job.watchDog, progress};
    for (SourceInfo& track : job.tracks) {
        if (NeedsScan(track)) {
            const PeakResult result = ScanTrack(track, work);
            // Tracks handled before the stop keep the peaks and decisions already set on them.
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
        // Counts exactly the tracks that NeedsScan picks, so the progress reaches the total when
        // every scan is done.
        total += NeedsScan(track) ? track.cdBytes : 0;
    }
    return total;
}

}  // namespace velomar::audio
