/*
 * Picks the next step from the number of matches: none, exactly one, or two or more.
 */
#include "import/cddb/MatchChoice.h"

namespace velomar::import::cddb {

MatchChoice ChooseMatch(const std::vector<CddbMatch>& matches)
{
    if (matches.empty()) {
        return MatchChoice::NoMatch;
    }
    return matches.size() == 1 ? MatchChoice::ReadFirst : MatchChoice::AskUser;
}

}  // namespace velomar::import::cddb
