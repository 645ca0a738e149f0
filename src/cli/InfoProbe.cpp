/*
 * Probes one file the way the layout's add path does, then optionally measures an MP3 exactly. It
 * also tells whether a path is a playlist and reads one, both by handing off to the layout's
 * playlist code. ProbeEntry runs ProbeRequest against its own QueueTarget named mainWindow and
 * takes the LayoutTrack from the first message posted there.
 */
#include "cli/InfoProbe.h"

#include "audio/producer/MpegExactMeasure.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/add/AddQueueProbeRequest.h"
#include "layout/playlist/PlaylistKind.h"
#include "platform/Messages.h"

#include <algorithm>

namespace velomar::cli {

ProbedEntry ProbeEntry(const layout::add::AddRequest& request, const ProbeChoice& choice)
{
    ProbedEntry probed{request.path, nullptr, {}};
    layout::add::AudioSourceProbes probes(choice.watchDog);
    platform::QueueTarget mainWindow;
    int delivered = 0;
    // On failure ProbeRequest has filled probed.error, and the track stays null.
    if (!layout::add::ProbeRequest(request, probes, mainWindow, delivered, probed.error)) {
        return probed;
    }
    auto received = mainWindow.TryNext();
    auto track = received ? received->message.record.Take<layout::LayoutTrack>() : nullptr;
    // A track whose range already has a sample count is not measured again.
    const bool stretchMeasured = track && track->range && track->range->sampleCount;
    if (track && choice.exact && track->kind == layout::TrackKind::Mpeg && !stretchMeasured) {
        std::int64_t exactBytes = 0;
        if (!audio::MeasureExact(*track, exactBytes, probed.error, choice.watchDog)) {
            return probed;
        }
        // Whole sectors, as the layout keeps a measured row; a CUE sheet's
        // last track of the file from its start on.
        const std::int64_t before = track->range ? static_cast<std::int64_t>(track->range->startSample) * 4 : 0;
        // For example, with startSample 44100, before is 176400, so an exact 1000000 bytes leaves
        // 823600. A start past the measured end clamps to 0.
        track->cdBytes = std::max<std::int64_t>(exactBytes - before, 0);
    }
    probed.track = std::move(track);
    return probed;
}

bool IsPlaylist(const std::filesystem::path& path)
{
    return layout::playlist::PlaylistKindOf(path) != layout::playlist::PlaylistKind::Unknown;
}

layout::playlist::LayoutFileRead ReadPlaylist(const std::filesystem::path& playlist)
{
    return layout::playlist::ReadLayoutFile(playlist);
}

}  // namespace velomar::cli
