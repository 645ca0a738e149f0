#include "layout/LayoutTrack.h"

#include <utility>

#include "platform/MessageIds.h"

namespace velomar::layout {

std::unique_ptr<LayoutTrack> NewLayoutTrack(audio::ProbedSource probed)
{
    auto track = std::make_unique<LayoutTrack>();
    static_cast<audio::SourceInfo&>(*track) = std::move(probed.source);
    track->title = std::move(probed.texts.title);
    track->artist = std::move(probed.texts.artist);
    track->album = std::move(probed.texts.album);
    return track;
}

platform::Message EntryReadyMessage(std::unique_ptr<LayoutTrack> track)
{
    return platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))};
}

}  // namespace velomar::layout
