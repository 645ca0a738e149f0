/*
 * Holds the album title and performer for the CD-Text dialog. They are loaded from the settings
 * when it is built and written back by Store. They are previewed as the disc will carry them by
 * building an album CD-Text from both texts and the track names that CdTextNamesOf gathers from
 * the layout's checked rows.
 */
#include "burn/session/CdTextInfo.h"

#include "platform/TextUtil.h"

namespace velomar::burn {

CdTextInfo::CdTextInfo(const app::Settings& settings) : title(settings.albumTitle), artist(settings.albumArtist) {}

void CdTextInfo::Store(app::Settings& settings) const
{
    settings.albumTitle = std::string(platform::CutUtf8(title, platform::kTextFieldLimit));
    settings.albumArtist = std::string(platform::CutUtf8(artist, platform::kTextFieldLimit));
}

// The whole album CD-Text is built again on each call, because the form the album texts take
// depends on the track names as well as on the album texts themselves.
std::string CdTextInfo::TitleAsWritten(std::span<const disc::CdTextTrackNames> tracks) const
{
    return disc::AlbumCdText(title, artist, tracks).AsWritten(0, 0, disc::kPackTitle);
}

std::string CdTextInfo::ArtistAsWritten(std::span<const disc::CdTextTrackNames> tracks) const
{
    return disc::AlbumCdText(title, artist, tracks).AsWritten(0, 0, disc::kPackPerformer);
}

std::vector<disc::CdTextTrackNames> CdTextNamesOf(const layout::CdLayout& cdLayout)
{
    std::vector<disc::CdTextTrackNames> names;
    // Unchecked rows are skipped, so there is one entry per checked row, in layout order.
    for (std::size_t row = 0; row < cdLayout.RowCount(); ++row) {
        if (cdLayout.IsChecked(row)) {
            names.push_back({cdLayout.Track(row).title, cdLayout.Track(row).artist});
        }
    }
    return names;
}

}  // namespace velomar::burn
