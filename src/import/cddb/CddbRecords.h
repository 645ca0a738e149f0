#pragma once
// What the CDDB replies are parsed into, and the records the worker hands to
// whoever started the exchange.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::import::cddb {

// Field limits of the records, in bytes (cut at a character boundary).
inline constexpr std::size_t kMatchLineLimit = 1023;
inline constexpr std::size_t kCategoryLimit = 99;
inline constexpr std::size_t kNameLimit = 255;
inline constexpr std::size_t kDiscIdTextLimit = 29;
inline constexpr std::size_t kDiscTitleLimit = 1023;

// One disc a query reply names.
struct CddbMatch {
    std::string line;  // the whole match line: the read asks for its first two words
    std::string category;
    std::string discId;  // as the server wrote it
    std::string artist;
    std::string title;
};

// One track's title from a read reply; track 0 is the first track.
struct CddbTrackTitle {
    std::int32_t number = 0;
    std::string title;
};

// The names of a read reply. Lines that continue a title are already joined,
// so each track number appears once, in the order of its first line.
struct CddbDiscTitles {
    std::optional<std::string> discTitle;  // "Artist / Album", as the server wrote it
    std::vector<CddbTrackTitle> tracks;
    // DYEAR and DGENRE, where the entry gives them (kept as tags of rips).
    std::string year;
    std::string genre;
};

// A disc title (or a match's description) split into artist and album: at
// " / " when it has one, else at the first "/" after its first character;
// without either, both are the whole text. Both parts are trimmed.
struct ArtistAndAlbum {
    std::string artist;
    std::string album;
};
ArtistAndAlbum SplitDiscTitle(std::string_view discTitle);

// The payload of the "query parsed" message.
struct CddbQueryResult {
    std::uint64_t ticket = 0;  // the disc the exchange was started for
    int statusCode = 0;        // the CDDB code of the reply, 0 when it had none
    std::vector<CddbMatch> matches;
};

// The payload of the "read parsed" message.
struct CddbReadResult {
    std::uint64_t ticket = 0;
    int statusCode = 0;
    CddbDiscTitles titles;
};

}  // namespace velomar::import::cddb
