/*
 * Fills the General page of a track's property sheet from the track and from the file on disk, and
 * picks the format label and the tag page by the source kind.
 */
#include "layout/TrackProperties.h"

#include <system_error>

#include "app/TextIds.h"
#include "app/Texts.h"
#include "layout/TrackTexts.h"

namespace velomar::layout {
GeneralPageTexts GeneralPage(const LayoutTrack& track)
{
    GeneralPageTexts texts;
    texts.location = track.path.parent_path().string();
    std::error_code error;
    const auto bytes = std::filesystem::file_size(track.path, error);
    // A file that cannot be sized, e.g. one moved away, leaves the size text empty instead of
    // failing.
    if (!error) {
        texts.size = app::LangFormat(app::kTextFileBytes, {static_cast<std::int64_t>(bytes)});
    }
    const auto seconds = SecondsOf(track);
    texts.length = app::FormatText("%02d:%02d", {seconds / 60, seconds % 60});
    texts.infoLabel = app::LangString(InfoLabelText(track));
    texts.infoText = track.formatText;
    return texts;
}

app::TextId InfoLabelText(const LayoutTrack& track)
{
    switch (track.kind) {
        case TrackKind::Wav:
            return app::kTextPcmInfo;
        case TrackKind::Mpeg:
        case TrackKind::UnprobedMpeg:
            return app::kTextMpegInfo;
        // Any kind other than WAV and the two MPEG kinds gets the stream label.
        default:
            return app::kTextStreamInfo;
    }
}

bool HasTagPage(const LayoutTrack& track)
{
    return track.kind != TrackKind::Wav;
}

}  // namespace velomar::layout
