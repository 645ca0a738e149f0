#pragma once
// What follows a parsed query: nothing found, one match to read at once, or
// several for the user to choose from.
#include <vector>

#include "import/cddb/CddbRecords.h"

namespace velomar::import::cddb {

enum class MatchChoice {
    NoMatch,    // message 288, the buttons enabled again
    ReadFirst,  // status 228 and the read of the only match
    AskUser,    // the chooser; OK reads the chosen line, Cancel enables the buttons
};

MatchChoice ChooseMatch(const std::vector<CddbMatch>& matches);

}  // namespace velomar::import::cddb
