#pragma once
// Asking the database for a disc: whoever can reach the network hands the
// extraction a fetch that gets one database file.
#include <functional>
#include <string>

#include "platform/Event.h"

namespace velomar::import::accuraterip {

struct LookupReply {
    enum class Status { Found, Missing, Failed };
    Status status = Status::Failed;
    std::string body;     // Found: the file
    std::string failure;  // Failed: why, in the program's words
};

// Gets the database file named (DatabaseFile of AccurateRipDisc.h); a file
// the database does not have is Missing, never Failed. The stop event ends
// the exchange at once.
using DatabaseFetch = std::function<LookupReply(const std::string& file, const platform::Event& stop)>;

}  // namespace velomar::import::accuraterip
