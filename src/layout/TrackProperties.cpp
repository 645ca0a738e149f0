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
    if (!error) {
        texts.size = app::LangFormat(app::kTextFileBytes, {static_cast<std::int64_t>(bytes)});
    }
    const auto seconds = SecondsOf(track);
    texts.length = app::FormatText("%02d:%02d", {seconds / 60, seconds % 60});
    texts.infoLabel = app::LangString(HasTagPage(track) ? app::kTextMpegInfo : app::kTextPcmInfo);
    texts.infoText = track.formatText;
    return texts;
}

bool HasTagPage(const LayoutTrack& track)
{
    return track.kind != TrackKind::Wav;
}

}  // namespace velomar::layout
