/*
 * Builds the player's texts: titles framed in " *** ", and times that divide CD byte counts by
 * kCdBytesPerSecond into whole seconds.
 */
#include "player/PlayerTexts.h"

#include "app/Texts.h"
#include "disc/CdGeometry.h"

namespace velomar::player {

std::string TitleText(const layout::LayoutTrack& track)
{
    if (!track.artist.empty() && !track.title.empty()) {
        return app::FormatText(" *** %s - %s ***", {track.artist, track.title});
    }
    // Falls back to the file's path when the artist or the title is missing.
    return app::FormatText(" *** %s ***", {track.path.string()});
}

std::string CdTitleText(const layout::LayoutTrack& track)
{
    if (track.artist.empty()) {
        return app::FormatText(" *** %s ***", {track.title});
    }
    return app::FormatText(" *** %s - %s ***", {track.artist, track.title});
}

std::string TimeText(std::int64_t positionBytes, std::int64_t cdBytes)
{
    const std::int64_t second = positionBytes / disc::kCdBytesPerSecond;
    const std::int64_t total = cdBytes / disc::kCdBytesPerSecond;
    // Seconds are truncated: 125.9 seconds shows as 02:05, and minutes may exceed 59.
    return app::FormatText("%02d:%02d / %02d:%02d", {second / 60, second % 60, total / 60, total % 60});
}

int LastSecond(std::int64_t cdBytes)
{
    // Truncated, so a track of 200.9 seconds ends the slider at 200.
    return static_cast<int>(cdBytes / disc::kCdBytesPerSecond);
}

}  // namespace velomar::player
