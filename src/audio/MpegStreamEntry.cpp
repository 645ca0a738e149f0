/*
 * Builds the layout track shared by the MP3 probe and the MP3 estimate, filling the path and the
 * ID3 tag's texts, each cut by platform::CutUtf8 to platform::kTextFieldLimit. It also wraps a
 * finished track in a WM_ENTRY_READY message whose payload takes ownership of it; the callers fill
 * in the length before sending.
 */
#include "audio/MpegStreamEntry.h"

#include <string>

#include "platform/TextUtil.h"
#include "tags/Id3TrackTexts.h"
#include "platform/MessageIds.h"

namespace velomar::audio {

namespace {

std::string FieldText(std::string_view text)
{
    return std::string(platform::CutUtf8(text, platform::kTextFieldLimit));
}

}  // namespace

std::unique_ptr<layout::LayoutTrack> NewMpegEntry(const std::filesystem::path& path)
{
    auto track = std::make_unique<layout::LayoutTrack>();
    track->path = path;
    const tags::Id3TrackTexts texts = tags::ReadId3TrackTexts(path);
    // An empty tag title falls back to the stem, which is the name without its folder and last
    // extension: "/music/a.b.mp3" gives "a.b".
    track->title = FieldText(texts.title.empty() ? path.stem().string() : texts.title);
    track->artist = FieldText(texts.artist);
    track->album = FieldText(texts.album);
    return track;
}

platform::Message EntryReadyMessage(std::unique_ptr<layout::LayoutTrack> track)
{
    return platform::Message{platform::WM_ENTRY_READY, 0, 0, {}, platform::Payload::Of(std::move(track))};
}

}  // namespace velomar::audio
