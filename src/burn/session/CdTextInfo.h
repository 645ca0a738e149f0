#pragma once
// The CD-Text information dialog's model: the album title and performer that
// go on the disc as the CD-Text of track 0, kept in the settings.
#include <string>

#include "app/Settings.h"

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
};

}  // namespace velomar::burn
