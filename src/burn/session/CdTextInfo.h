#pragma once
// The CD-Text information dialog's model: the album title and performer that
// go on the disc as the CD-Text of track 0, kept in the settings.
#include <span>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "disc/CdText.h"
#include "layout/CdLayout.h"

namespace velomar::burn {

class CdTextInfo {
public:
    // The fields start from the settings "AlbumTitle" and "AlbumArtist".
    explicit CdTextInfo(const app::Settings& settings);

    std::string title;
    std::string artist;

    // OK: both texts, cut to 259 bytes at a character boundary, become the
    // settings. Cancel stores nothing.
    void Store(app::Settings& settings) const;

    // The title and artist as readers will show them on a disc whose tracks
    // carry `tracks`' names: in MS-JIS when any text is Japanese, else in
    // ISO 8859-1 with other scripts spelled in Latin letters.
    std::string TitleAsWritten(std::span<const disc::CdTextTrackNames> tracks) const;
    std::string ArtistAsWritten(std::span<const disc::CdTextTrackNames> tracks) const;
};

// The names the checked rows of a layout give their tracks' CD-Text.
std::vector<disc::CdTextTrackNames> CdTextNamesOf(const layout::CdLayout& cdLayout);

}  // namespace velomar::burn
