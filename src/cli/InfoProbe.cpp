#include "cli/InfoProbe.h"

#include "audio/MpegStreamMeasure.h"
#include "layout/AddQueueAudioProbes.h"
#include "layout/AddQueueProbeRequest.h"
#include "layout/PlaylistKind.h"
#include "layout/PlaylistReader.h"
#include "platform/Messages.h"

namespace velomar::cli {

ProbedEntry ProbeEntry(const std::filesystem::path& path, const ProbeChoice& choice)
{
    ProbedEntry probed{path, nullptr, {}};
    layout::AudioSourceProbes probes(choice.watchDog);
    platform::QueueTarget mainWindow;
    int delivered = 0;
    const layout::AddRequest request{path, {}, {}, true};
    if (!layout::ProbeRequest(request, probes, mainWindow, delivered, probed.error)) {
        return probed;
    }
    auto received = mainWindow.TryNext();
    auto track = received ? received->message.record.Take<layout::LayoutTrack>() : nullptr;
    if (track && choice.exact && track->kind == layout::TrackKind::Mpeg) {
        std::int64_t exactBytes = 0;
        if (!audio::MeasureExact(*track, exactBytes, probed.error, choice.watchDog)) {
            return probed;
        }
        // Whole sectors, as the layout keeps a measured row.
        track->cdBytes = exactBytes;
    }
    probed.track = std::move(track);
    return probed;
}

bool IsPlaylist(const std::filesystem::path& path)
{
    return layout::PlaylistKindOf(path) != layout::PlaylistKind::Unknown;
}

std::optional<std::vector<layout::PlaylistEntry>> ReadPlaylist(const std::filesystem::path& playlist)
{
    return layout::PlaylistKindOf(playlist) == layout::PlaylistKind::Pls ? layout::ReadPlsFile(playlist)
                                                                         : layout::ReadM3uFile(playlist);
}

}  // namespace velomar::cli
