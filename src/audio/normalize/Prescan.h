#pragma once
// The level pre-scan that runs on its own thread before a normalized burn.
// Levelled by peak, it finds the peak of every track whose peak is not known
// yet and decides for every track whether the producer scales it. Levelled
// by loudness, it measures each track whose loudness is not known yet (or
// takes it from the file's ReplayGain tags, when the settings allow); as an
// album, it measures every track and their loudness together, unless every
// file's tags name one album gain.
//
// Messages to the burn dialog: WM_PRESCAN_PROGRESS (1224) with the bytes
// scanned so far and `totalBytes`; WM_PRESCAN_DONE (1225) when every track is
// done; WM_PRODUCER_ERROR (1227) with the text of a failure, after which the
// stop event is set and no WM_PRESCAN_DONE follows.
#include <cstdint>
#include <span>

#include "audio/mpeg/MpegStreamWalk.h"
#include "audio/normalize/Normalization.h"
#include "audio/SourceInfo.h"
#include "platform/Event.h"
#include "platform/Messages.h"

namespace velomar::audio {

struct PrescanJob {
    // The burn's tracks. The scan sets peak, peakKnown and loudness of those
    // it measures, scanValue of every one and, for an album, albumLoudness of
    // every one; the dialog reads them back after WM_PRESCAN_DONE.
    std::span<SourceInfo> tracks;
    NormalizeSettings settings;
    // Progress is counted in CD bytes (44 100 Hz stereo): PrescanTotalBytes
    // of the same tracks is the figure at which it is complete.
    std::int64_t totalBytes = 0;
    std::uint32_t watchDog = mpeg::kDefaultWatchDog;
    platform::Event& stop;
    platform::MessageTarget& dialog;
};

enum class PrescanResult {
    Done,     // every track decided; WM_PRESCAN_DONE was posted
    Failed,   // a track failed; its text went out and the stop event is set
    Stopped,  // the stop event ended the scan; nothing was posted
};

// The thread procedure. Tracks of no kind in SourceExtensions (by the name's
// ending, any case) are passed over.
PrescanResult PrescanLevels(const PrescanJob& job);

// The CD bytes the pre-scan will go through: the lengths of the tracks it
// will decode under `settings` (tags it may take instead are not read here).
std::int64_t PrescanTotalBytes(std::span<const SourceInfo> tracks, const NormalizeSettings& settings);

}  // namespace velomar::audio
