#include "cli/InfoProbe.h"

#include "audio/producer/MpegExactMeasure.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/add/AddQueueProbeRequest.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/playlist/PlaylistReader.h"
#include "platform/Messages.h"

namespace velomar::cli {

ProbedEntry ProbeEntry(const std::filesystem::path& path, const ProbeChoice& choice)
{
    ProbedEntry probed{path, nullptr, {}};
    layout::add::AudioSourceProbes probes(choice.watchDog);
    platform::QueueTarget mainWindow;
    int delivered = 0;
    const layout::add::AddRequest request{path, {}, {}, true};
    if (!layout::add::ProbeRequest(request, probes, mainWindow, delivered, probed.error)) {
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
    return layout::playlist::PlaylistKindOf(path) != layout::playlist::PlaylistKind::Unknown;
}

std::optional<std::vector<layout::playlist::PlaylistEntry>> ReadPlaylist(const std::filesystem::path& playlist)
{
    return layout::playlist::PlaylistKindOf(playlist) == layout::playlist::PlaylistKind::Pls ? layout::playlist::ReadPlsFile(playlist)
                                                                         : layout::playlist::ReadM3uFile(playlist);
}

}  // namespace velomar::cli
