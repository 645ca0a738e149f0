/*
 * Splits one match line of a query reply into its category, disc id, artist and title.
 */
#include "import/cddb/CddbText.h"
#include "import/cddb/ReplyParsers.h"

namespace velomar::import::cddb {

CddbMatch ParseMatchLine(std::string_view line)
{
    CddbMatch match;
    line = TrimLeft(line);
    // The whole trimmed line is kept even when the fields cannot be split, so a malformed line
    // still shows as text.
    match.line = Limited(line, kMatchLineLimit);

    const auto categoryEnd = line.find(' ');
    if (categoryEnd == std::string_view::npos || categoryEnd == 0) {
        return match;
    }
    auto rest = line.substr(categoryEnd);
    // Skips any run of spaces between the category and the disc id.
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const auto discIdEnd = rest.find(' ');
    if (discIdEnd == std::string_view::npos || discIdEnd == 0) {
        return match;
    }
    // The fields are filled only once both ends are found. For example, "rock 7a0b1c2d Artist /
    // Album" gives category "rock" and disc id "7a0b1c2d", and "Artist / Album" goes to
    // SplitDiscTitle.
    match.category = Limited(line.substr(0, categoryEnd), kCategoryLimit);
    match.discId = Limited(rest.substr(0, discIdEnd), kDiscIdTextLimit);
    const auto names = SplitDiscTitle(TrimLeft(rest.substr(discIdEnd)));
    match.artist = names.artist;
    match.title = names.album;
    return match;
}

}  // namespace velomar::import::cddb
