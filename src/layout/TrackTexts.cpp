/*
 * Builds the strings a LayoutTrack shows: its list-column texts, the localized column headers and
 * the title that playlists use. Each title falls back to the file's stem when the track has none,
 * and the length is derived from the track's CD byte count.
 */
#include "layout/TrackTexts.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "platform/TextUtil.h"

namespace velomar::layout {
std::string FileTitleOf(const std::filesystem::path& path)
{
    return std::string(platform::CutUtf8(path.stem().string(), platform::kTextFieldLimit));
}

std::int64_t SecondsOf(const LayoutTrack& track)
{
    // Integer division drops any partial second, so the result is always rounded down to a whole
    // second.
    return track.cdBytes / disc::kCdBytesPerSecond;
}

std::string TitleText(const LayoutTrack& track)
{
    return track.title.empty() ? FileTitleOf(track.path) : track.title;
}

std::string LengthText(const LayoutTrack& track)
{
    const auto seconds = SecondsOf(track);
    // For 3725 seconds the arguments are 62 and 5, which gives "  62:05" when the length is exact
    // and "~62:05" when it is estimated.
    return app::FormatText(track.lengthExact ? "  %02d:%02d" : "~%02d:%02d", {seconds / 60, seconds % 60});
}

std::string NumberText(std::int64_t number)
{
    return app::FormatText(" %d", {number});
}

std::string TrackColumnText(const LayoutTrack& track, int column)
{
    switch (column) {
        case kTitleColumn:
            return TitleText(track);
        case kArtistColumn:
            return track.artist;
        case kAlbumColumn:
            return track.album;
        case kLengthColumn:
            return LengthText(track);
        case kLocationColumn:
            return track.path.string();
        // The number column also lands here and gets an empty text, because its value comes from
        // NumberText and the row's position.
        default:
            return {};
    }
}

std::string ColumnHeader(int column)
{
    switch (column) {
        case kNumberColumn:
            return "#";
        case kTitleColumn:
            return app::LangString(app::kTextTitle);
        case kArtistColumn:
            return app::LangString(app::kTextArtist);
        case kAlbumColumn:
            return app::LangString(app::kTextAlbum);
        case kLengthColumn:
            return app::LangString(app::kTextLength);
        case kLocationColumn:
            return app::LangString(app::kTextLocation);
        default:
            return {};
    }
}

std::string DisplayTitle(const LayoutTrack& track)
{
    if (track.title.empty()) {
        return FileTitleOf(track.path);
    }
    if (!track.artist.empty()) {
        return track.artist + " - " + track.title;
    }
    return app::LangFormat(app::kTextUnknownArtist, {track.title});
}

}  // namespace velomar::layout
