#include "import/cddb/CddbRecords.h"
#include "import/cddb/CddbText.h"

namespace velomar::import::cddb {

ArtistAndAlbum SplitDiscTitle(std::string_view discTitle)
{
    // " / " is how the CDDB format separates the two; a lone "/" may belong
    // to a name ("AC/DC"), so it only splits a title that lacks the spaced one.
    std::size_t separator = discTitle.find(" / ");
    std::size_t separatorLength = 3;
    if (separator == std::string_view::npos) {
        separator = discTitle.find('/', 1);
        separatorLength = 1;
    }
    if (separator == std::string_view::npos || discTitle.empty()) {
        const auto whole = Limited(TrimRight(discTitle), kNameLimit);
        return {whole, whole};
    }
    return {Limited(Trim(discTitle.substr(0, separator)), kNameLimit),
            Limited(Trim(discTitle.substr(separator + separatorLength)), kNameLimit)};
}

}  // namespace velomar::import::cddb
