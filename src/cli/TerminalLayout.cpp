/*
 * Builds a CD layout from command-line sources by passing them through the add queue the main
 * window uses and collecting its replies from a local queue. GatherLayout expands playlists into
 * requests and appends them all to an AddQueue that posts to a QueueTarget. CollectTracks then
 * counts replies until each request has one, and inserts the gathered tracks into the layout in a
 * single call. Unreadable playlists and the queue's log lines go into the same failures list, and
 * the layout is then renumbered and its totals updated.
 */
#include "cli/TerminalLayout.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/add/AddQueue.h"
#include "layout/add/AddQueueAudioProbes.h"
#include "layout/ExactMeasurer.h"
#include "layout/playlist/PlaylistKind.h"
#include "layout/playlist/LayoutFileReader.h"
#include "platform/MessageIds.h"

#include <chrono>

namespace velomar::cli {
namespace {

// A source that is not a known playlist becomes one request for its absolute path; an unreadable
// playlist adds one failure and no requests, using the reader's error text when there is one.
std::vector<layout::add::AddRequest> RequestsFor(const std::filesystem::path& source, std::vector<std::string>& failures)
{
    if (layout::playlist::PlaylistKindOf(source) == layout::playlist::PlaylistKind::Unknown) {
        return {layout::add::AddRequest{std::filesystem::absolute(source), {}, {}, true}};
    }
    auto read = layout::playlist::ReadLayoutFile(source);
    if (!read.entries) {
        failures.push_back(read.error.empty() ? app::LangFormat(app::kTextCantOpenFile, {source.string()})
                                              : std::move(read.error));
        return {};
    }
    return std::move(*read.entries);
}

bool WorkerIdle(const platform::QueueTarget& window, const layout::add::AddQueue& queue)
{
    // Idle only when no request is waiting, none is being added, and no reply is queued for the
    // window.
    return queue.Pending() == 0 && !queue.Adding() && window.Pending() == 0;
}

// Every request ends as a track for the main window or a line for the log.
// Should one end as neither, the worker going idle ends the wait: idle at
// two looks in a row, since it passes through idle-looking for an instant
// as it takes a request.
void CollectTracks(platform::QueueTarget& window, const layout::add::AddQueue& queue, std::size_t requests,
                   GatheredLayout& gathered)
{
    std::vector<std::unique_ptr<layout::LayoutTrack>> tracks;
    std::size_t answered = 0;
    bool idleBefore = false;
    while (answered < requests) {
        // Each 200 ms timeout is one look at the worker, so two idle looks in a row, about 400 ms,
        // end the wait even with fewer answers than requests.
        auto received = window.Next(std::chrono::milliseconds(200));
        if (!received) {
            const bool idle = WorkerIdle(window, queue);
            if (idle && idleBefore) {
                break;
            }
            idleBefore = idle;
            continue;
        }
        idleBefore = false;
        auto& message = received->message;
        if (message.id == platform::WM_ENTRY_READY) {
            // A ready entry counts as answered even when it carries no track.
            if (auto track = message.record.Take<layout::LayoutTrack>()) {
                tracks.push_back(std::move(track));
            }
            ++answered;
        } else if (message.id == platform::WM_LOG_TEXT) {
            gathered.failures.push_back(message.text);
            ++answered;
        }
    }
    // Tracks are inserted in the order their replies arrived.
    gathered.layout->InsertTracks(std::move(tracks));
}

}  // namespace

GatheredLayout GatherLayout(const std::vector<std::filesystem::path>& sources, const app::Settings& settings,
                            app::MessageBoxPresenter& presenter)
{
    const auto watchDog = static_cast<std::uint32_t>(settings.mp3DecoderWatchDog);
    GatheredLayout gathered{std::make_unique<layout::CdLayout>(presenter, layout::MpegTrackMeasurer(watchDog)), {}};
    std::vector<layout::add::AddRequest> requests;
    for (const auto& source : sources) {
        for (auto& request : RequestsFor(source, gathered.failures)) {
            requests.push_back(std::move(request));
        }
    }
    platform::QueueTarget window;
    layout::add::AudioSourceProbes probes(watchDog);
    {
        layout::add::AddQueue queue(window, &window, probes);
        // The count is taken before Append moves the requests out.
        const auto count = requests.size();
        queue.Append(std::move(requests));
        CollectTracks(window, queue, count, gathered);
    }
    gathered.layout->Renumber();
    gathered.layout->UpdateTotals();
    return gathered;
}

}  // namespace velomar::cli
