#include "tags/GenreNames.h"

#include <array>
#include <charconv>
#include <limits>

namespace velomar::tags {
namespace {

// The ID3v1 list (0 to 79) and its usual extension (80 to 125), spelled as
// players have always spelled them.
// clang-format off
constexpr std::array<std::string_view, kGenreCount + 1> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop",
    "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game",
    "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative",
    "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial",
    "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave",
    "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob",
    "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock",
    "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella", "Euro-House", "Dance Hall",
    ""};
// clang-format on

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number and the name of "(%d)%[^\n]" as a C library's scanf reads
// them: blanks may come before the number, which may carry a sign; the name
// is what follows the ')' up to a line break, and needs one character.
struct NumberedGenre {
    bool hasNumber = false;
    long long number = 0;
    std::string_view name;
};

NumberedGenre ScanNumberedGenre(std::string_view text)
{
    NumberedGenre scanned;
    if (text.empty() || text.front() != '(') {
        return scanned;
    }
    std::size_t at = 1;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    const std::size_t signAt = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t digitsAt = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        ++at;
    }
    if (at == digitsAt) {
        return scanned;
    }
    // A number too long for any list place reads as one outside the list.
    const auto digits = text.substr(signAt, at - signAt);
    const auto parsed = std::from_chars(digits.data() + (digits.front() == '+' ? 1 : 0),
                                        digits.data() + digits.size(), scanned.number);
    if (parsed.ec != std::errc()) {
        scanned.number = std::numeric_limits<long long>::max();
    }
    scanned.hasNumber = true;
    if (at < text.size() && text[at] == ')') {
        const auto rest = text.substr(at + 1);
        scanned.name = rest.substr(0, rest.find('\n'));
    }
    return scanned;
}

}  // namespace

std::span<const std::string_view> GenreNames()
{
    return std::span<const std::string_view>(kGenres).first(kGenreCount);
}

std::string_view GenreName(int number)
{
    if (number < 0 || number > kGenreCount) {
        return {};
    }
    return kGenres[static_cast<std::size_t>(number)];
}

int GenreNumber(std::string_view name)
{
    for (int number = 0; number < kGenreCount; ++number) {
        if (kGenres[static_cast<std::size_t>(number)] == name) {
            return number;
        }
    }
    return kOtherGenre;
}

std::string GenreFieldText(std::string_view tconText)
{
    const auto scanned = ScanNumberedGenre(tconText);
    if (!scanned.hasNumber) {
        return std::string(tconText);
    }
    if (!scanned.name.empty()) {
        return std::string(scanned.name);
    }
    if (scanned.number == kOtherGenre || scanned.number < 0 || scanned.number > kGenreCount) {
        return {};
    }
    return std::string(GenreName(static_cast<int>(scanned.number)));
}

std::string GenreTconText(std::string_view fieldText)
{
    // A field already in that form ("(17)Rock") is not numbered twice.
    const std::string name = GenreFieldText(fieldText);
    return "(" + std::to_string(GenreNumber(name)) + ")" + name;
}

}  // namespace velomar::tags
