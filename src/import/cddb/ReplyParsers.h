#pragma once
// The two CDDB reply parsers. Both take the whole HTTP reply as received.
#include <string_view>
#include <vector>

#include "disc/CdGeometry.h"
#include "import/cddb/CddbRecords.h"

namespace velomar::import::cddb {

struct ParsedQuery {
    int statusCode = 0;  // 0 when the reply had no CDDB status
    std::vector<CddbMatch> matches;
    bool cutShort = false;  // a list that follows its status lacks its closing "."
};
ParsedQuery ParseQueryReply(std::string_view reply);

struct ParsedRead {
    int statusCode = 0;
    CddbDiscTitles titles;
    bool cutShort = false;  // the entry lacks its closing "."
};
// Only the titles of tracks 0 to trackCount - 1 are kept: a reply may name
// any number of tracks, and a disc holds at most 99.
ParsedRead ParseReadReply(std::string_view reply, int trackCount = disc::kMaxTracks);

// One match line of a query reply.
CddbMatch ParseMatchLine(std::string_view line);

}  // namespace velomar::import::cddb
