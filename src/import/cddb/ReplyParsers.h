#pragma once
// The two CDDB reply parsers. Both take the whole HTTP reply as received.
#include <string_view>
#include <vector>

#include "import/cddb/CddbRecords.h"

namespace velomar::import::cddb {

struct ParsedQuery {
    int statusCode = 0;  // 0 when the reply had no CDDB status
    std::vector<CddbMatch> matches;
};
ParsedQuery ParseQueryReply(std::string_view reply);

struct ParsedRead {
    int statusCode = 0;
    CddbDiscTitles titles;
};
ParsedRead ParseReadReply(std::string_view reply);

// One match line of a query reply.
CddbMatch ParseMatchLine(std::string_view line);

}  // namespace velomar::import::cddb
