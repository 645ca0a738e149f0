#include "layout/TrackTexts.h"

#include "app/Texts.h"
#include "platform/TextUtil.h"

namespace velomar::layout {
namespace {

constexpr int kMessageTitle = 189;
constexpr int kMessageArtist = 190;
constexpr int kMessageAlbum = 191;
constexpr int kMessageLength = 192;
constexpr int kMessageLocation = 210;
constexpr int kMessageUnknownArtist = 183;

}  // namespace

std::string FileTitleOf(const std::filesystem::path& path)
{
    return std::string(platform::CutUtf8(path.stem().string(), platform::kTextFieldLimit));
}

std::int64_t SecondsOf(const LayoutTrack& track)
{
    return track.cdBytes / disc::kCdBytesPerSecond;
}

std::string TitleText(const LayoutTrack& track)
{
    return track.title.empty() ? FileTitleOf(track.path) : track.title;
}

std::string LengthText(const LayoutTrack& track)
{
    const auto seconds = SecondsOf(track);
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
            return app::LangString(kMessageTitle);
        case kArtistColumn:
            return app::LangString(kMessageArtist);
        case kAlbumColumn:
            return app::LangString(kMessageAlbum);
        case kLengthColumn:
            return app::LangString(kMessageLength);
        case kLocationColumn:
            return app::LangString(kMessageLocation);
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
    return app::LangFormat(kMessageUnknownArtist, {track.title});
}

}  // namespace velomar::layout
