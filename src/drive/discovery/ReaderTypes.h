#pragma once
// The reader types of the reader options page, in the order of their numbers
// (CDRomType 0 to 11): the command that reads digital audio follows them.
#include <string>
#include <vector>

namespace velomar::drive::discovery {

// "Generic" in the user's language, then the makers' names.
std::vector<std::string> ReaderTypeNames();

}  // namespace velomar::drive::discovery
