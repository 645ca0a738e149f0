/*
 * Drains a QueueTarget the way the main window would, with each wait bounded by kHangGuard so that
 * a stuck worker fails a test instead of hanging it.
 */
#include "Receive.h"
#include "platform/MessageIds.h"

#include <utility>

namespace velomar::layout::test {

std::optional<platform::Message> NextMessage(platform::QueueTarget& target)
{
    auto received = target.Next(kHangGuard);
    if (!received) {
        return std::nullopt;
    }
    return std::move(received->message);
}

std::vector<std::unique_ptr<LayoutTrack>> TakeTracks(platform::QueueTarget& target, std::size_t count,
                                                     std::vector<platform::Message>* others)
{
    std::vector<std::unique_ptr<LayoutTrack>> tracks;
    // Returns fewer than count tracks when the queue falls silent; without others, messages that
    // are not tracks are dropped.
    while (tracks.size() < count) {
        auto message = NextMessage(target);
        if (!message) {
            break;
        }
        if (message->id == platform::WM_ENTRY_READY) {
            tracks.push_back(message->record.Take<LayoutTrack>());
        } else if (others != nullptr) {
            others->push_back(std::move(*message));
        }
    }
    return tracks;
}

std::vector<std::string> Titles(const std::vector<std::unique_ptr<LayoutTrack>>& tracks)
{
    std::vector<std::string> titles;
    for (const auto& track : tracks) {
        // A null track shows as a marker, so a comparison of titles fails readably.
        titles.push_back(track ? track->title : "<no track>");
    }
    return titles;
}

}  // namespace velomar::layout::test
